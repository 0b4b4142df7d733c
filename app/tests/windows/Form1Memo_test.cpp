// The memo file: typing and closing, byte-exact round trips, the caret, switching,
// the history, the modified mark and dropped files.
#include <gtest/gtest.h>

#include "app/logic/NormalForm.h"
#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Text.h"
#include "platform/logic/IniFile.h"
#include "platform/windows/ShellOpen.h"

using namespace formtest;

namespace {

TEST(Form1Memo, TypedJapaneseReachesTheFileOnClose) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, QStringLiteral("日本語のメモ"));
    PressEnter(*form);
    Type(*form, QStringLiteral("abc ｶﾀｶﾅ"));
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), Sjis("日本語のメモ\r\nabc ｶﾀｶﾅ\r\n"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A last line without an end and a last line ended by one Enter both give "a\r\n" in the file, so
// only a second Enter adds an empty line.
TEST(Form1Memo, EnterAtTheEndWritesTheLineEnds) {
    struct Case {
        int enters;
        std::string file;
    };
    // Traced: zero enters leave "a", which the close writes as "a\r\n"; one enter gives "a\r\n",
    // already in that form; two give "a\r\n\r\n", whose empty last line is ended too.
    for (const Case& c : {Case{0, "a\r\n"}, Case{1, "a\r\n"}, Case{2, "a\r\n\r\n"}}) {
        ProgramFolder folder;
        FakeDialogs dialogs;
        auto form = Start(folder);
        Type(*form, "a");
        for (int i = 0; i < c.enters; ++i) PressEnter(*form);
        ASSERT_TRUE(CloseForm(*form));
        // The streamed count names the failing case, since all three cases share one test.
        EXPECT_EQ(filetest::Slurp(folder.Memo()), c.file) << c.enters << " enters";
    }
}

// Each code point outside Shift JIS turns into a single '?' in the file, the emoji included, so
// five characters in give five bytes before the line end.
TEST(Form1Memo, CharactersWithoutShiftJisFormBecomeQuestionMarks) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, QString::fromUtf8("a\xF0\x9F\x98\x80" "b\xC3\xA9" "c"));  // emoji, e-acute
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "a?b?c\r\n");
}

// Bytes no ordinary text has: lone LF and CR, NUL, undefined single bytes, a lone lead
// byte before a line end, an invalid pair, and the NEC/IBM duplicate codes.
const std::string kOddBytes = std::string("first\nsecond\rthird\r\n") +
                              std::string("nul\0inside\x80\xA0\xFD\xFE\xFF\r\n", 17) +
                              "lead\x82\r\n" + "pair\x81\x7F\x85\x40\r\n" +
                              "dup\x87\x90\xED\x40\xFA\x4A\xEE\xF9\x81\xE0" + "\xFA\x40\xF0\x40";

// Reading keeps every byte, and with no edit the close writes the normal form of what was read;
// Modified stays false, so normalizing on load does not count as an edit.
TEST(Form1Memo, OddBytesSurviveCloseWithoutEdits) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), kOddBytes);
    FakeDialogs dialogs;
    auto form = Start(folder);
    // CurrentMemoCopy and the editor text must both already match the normal form, before anything
    // is written.
    EXPECT_EQ(form->CurrentMemoCopy(), NormalForm(kOddBytes));
    EXPECT_EQ(NormalForm(form->SynEdit1->Text()), NormalForm(kOddBytes));
    EXPECT_FALSE(form->SynEdit1->Modified());
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), NormalForm(kOddBytes));
}

// The editor holds a memo in its normal form from the start, whatever its last line ends
// with: every line end CR LF, the last line ended too.
TEST(Form1Memo, TheEditorHoldsTheMemoInItsNormalForm) {
    // Each case starts from a fresh folder and form, so no caret, settings or text leak from one
    // case into the next.
    for (const std::string memo : {std::string(), std::string("abc"), std::string("abc\r"),
                                   std::string("abc\n"), std::string("a\n\r"),
                                   std::string("a\r\n"), std::string("a\rb\nc"), kOddBytes}) {
        ProgramFolder folder;
        filetest::Spit(folder.Memo(), memo);
        FakeDialogs dialogs;
        auto form = Start(folder);
        // The editor text is compared as it is, not passed through NormalForm, so the editor
        // itself must hold CR LF ends; streaming the memo tags a failure with its bytes.
        EXPECT_EQ(form->SynEdit1->Text(), NormalForm(memo)) << memo;
        EXPECT_FALSE(form->SynEdit1->Modified());
    }
}

// An edit in one line must leave the odd bytes elsewhere as read; the expected file is the normal
// form with "!" inserted at byte 5, which holds because the first five bytes are plain letters.
TEST(Form1Memo, OddBytesSurviveAnEditElsewhere) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), kOddBytes);
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->SynEdit1->SetSelStart(5);  // end of "first"
    Type(*form, "!");
    ASSERT_TRUE(CloseForm(*form));
    std::string expected = NormalForm(kOddBytes);
    expected.insert(5, "!");
    EXPECT_EQ(filetest::Slurp(folder.Memo()), expected);
}

// An edit must not trim empty lines at the end: the caret at 1 is after "a", so "b" lands before
// the first CR LF and the two empty lines after it stay.
TEST(Form1Memo, TrailingEmptyLinesAreKeptAfterAnEdit) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "a\r\n\r\n\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->SynEdit1->SetSelStart(1);
    Type(*form, "b");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "ab\r\n\r\n\r\n");
}

// The caret offset is saved to the ini on close and restored on the next start.
TEST(Form1Memo, StartCursorRoundTrip) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), Sjis("一行目\r\n二行目\r\n"));
    {
        FakeDialogs dialogs;
        auto form = Start(folder);
        // Each kanji is two bytes in Shift JIS, so the first line and its CR LF take 8 bytes and
        // two more kanji reach 12; the offset counts bytes.
        form->SynEdit1->SetSelStart(12);  // after 二行 on line 2
        ASSERT_TRUE(CloseForm(*form));
        IniFile ini = IniFile::Parse(filetest::Slurp(folder.Ini()));
        // The default of -1 makes a missing key fail the check rather than pass by chance.
        EXPECT_EQ(ini.ReadInteger("Quillora", "StartCursor", -1), 12);
    }
    FakeDialogs dialogs;
    auto form = Start(folder);
    EXPECT_EQ(form->SynEdit1->SelStart(), 12);
    EXPECT_EQ(form->SynEdit1->SelLength(), 0);
    EXPECT_EQ(form->SynEdit1->CaretY(), 2);
    // The column is one-based and in bytes: the two kanji before the caret take four bytes, so the
    // column is 4 + 1.
    EXPECT_EQ(form->SynEdit1->CaretX(), 5);
}

// The first run only creates the ini, so the test can change one key and keep the rest of it.
TEST(Form1Memo, StartCursorBeyondTheTextGoesToTheLastLine) {
    ProgramFolder folder;
    {
        FakeDialogs dialogs;
        auto form = Start(folder);
        ASSERT_TRUE(CloseForm(*form));
    }
    IniFile ini = IniFile::Parse(filetest::Slurp(folder.Ini()));
    // 9999 is far past the 8 bytes of "abc\r\ndef", so the start must clamp it; the caret lands at
    // the start of the last line, column 1, not at its end.
    ini.WriteInteger("Quillora", "StartCursor", 9999);
    filetest::Spit(folder.Ini(), ini.Serialize());
    filetest::Spit(folder.Memo(), "abc\r\ndef");
    FakeDialogs dialogs;
    auto form = Start(folder);
    EXPECT_EQ(form->SynEdit1->CaretX(), 1);
    EXPECT_EQ(form->SynEdit1->CaretY(), form->SynEdit1->LineCount());
}

// The memo was edited elsewhere between runs: the saved caret now falls between CR and
// LF. Typing there must not split the line end.
TEST(Form1Memo, StartCursorInsideALineBreak) {
    ProgramFolder folder;
    {
        FakeDialogs dialogs;
        auto form = Start(folder);
        ASSERT_TRUE(CloseForm(*form));
    }
    IniFile ini = IniFile::Parse(filetest::Slurp(folder.Ini()));
    // Offset 3 in "ab\r\ncd\r\n" lies between the CR and the LF of the first line.
    ini.WriteInteger("Quillora", "StartCursor", 3);
    filetest::Spit(folder.Ini(), ini.Serialize());
    filetest::Spit(folder.Memo(), "ab\r\ncd\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "X");
    ASSERT_TRUE(CloseForm(*form));
    // The expected file shows the caret taken back to the end of "ab" before typing, so "X" joins
    // that line and the CR LF stays whole.
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "abX\r\ncd\r\n");
}

// The title carries the mark while the text differs from what was loaded; one undo returns to that
// text, so the mark goes, undo is disabled and redo becomes enabled.
TEST(Form1Memo, ModifiedMarkComesWithAnEditAndGoesWithUndo) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "text\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    // The plain title is the program name, a dash and the full memo path.
    const QString plain = "Quillora - " + QString::fromStdString(folder.Memo());
    EXPECT_EQ(form->windowTitle(), plain);
    Type(*form, "x");
    EXPECT_EQ(form->windowTitle(), plain + QStringLiteral("（更新）"));
    EXPECT_TRUE(form->UnDo->isEnabled());
    // CurrentMemoCopy already holds the unsaved edit, with the typed "x" at offset 0 where the
    // caret started.
    EXPECT_EQ(form->CurrentMemoCopy(), "xtext\r\n");
    form->UnDo->trigger();
    EXPECT_FALSE(form->UnDo->isEnabled());
    EXPECT_TRUE(form->ReDo->isEnabled());
    EXPECT_EQ(form->windowTitle(), plain);
    EXPECT_EQ(form->CurrentMemoCopy(), "text\r\n");
}

// Each switch writes the memo being left and puts the chosen file at the front of a history with
// five slots.
TEST(Form1Memo, SwitchingThroughTheDialogFillsTheHistory) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "original");
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F"};
    for (const std::string& name : names) {
        // Filter index 1 uses the bare names A to F exactly as given.
        dialogs.ChooseFile(folder / name, 1);  // "all files": no .txt added
        form->ChangeMemo->trigger();
        EXPECT_EQ(form->MemoFilePath, folder / name);
        EXPECT_EQ(form->windowTitle(), "Quillora - " + QString::fromStdString(folder / name));
    }
    // The typed text reached the first memo when the first switch left it, with its line end
    // added.
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "original\r\n");  // written when left
    // The history already held the first memo, so six pushes leave F to B, and A and the first
    // memo drop off the end.
    const std::array<std::string, 5> expected = {folder / "F", folder / "E", folder / "D",
                                                 folder / "C", folder / "B"};
    EXPECT_EQ(form->Settings.FileHistory, expected);

    // C exists now: the question is asked, and C keeps its place in the history.
    dialogs.ChooseFile(folder / "C", 1);
    // Leaving C wrote it to disk, so this switch asks before opening; with no answer queued the
    // switch still goes through.
    form->ChangeMemo->trigger();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Cは存在します。\n開きますか？"));
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("確認"));
    EXPECT_EQ(form->MemoFilePath, folder / "C");
    // Reopening a name already in the history leaves the order as it was instead of moving C to
    // the front.
    EXPECT_EQ(form->Settings.FileHistory, expected);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(form->menu_FileHistory[i]->isVisible());
        // Each entry shows a one-based number, a space and the full path.
        EXPECT_EQ(form->popup_FileHistory[i]->text(),
                  QString::number(i + 1) + " " + QString::fromStdString(expected[i]));
    }
    // The switch wrote the two memo keys at once.
    IniFile ini = IniFile::Parse(filetest::Slurp(folder.Ini()));
    // OutFileName holds the bare name and OutFilePath the folder, written by the switch itself
    // while the form is still open.
    EXPECT_EQ(ini.ReadString("Quillora", "OutFileName", ""), "C");
    EXPECT_EQ(ini.ReadString("Quillora", "OutFilePath", ""), folder.Dir());
}

// A new name chosen with filter index 0 gets ".txt" and the empty file is created at once; no
// question is asked, since the file did not exist.
TEST(Form1Memo, NewNameWithoutExtensionGetsTxtAndAnExistingOneIsNeverEmptied) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    dialogs.ChooseFile(folder / "memo", 0);
    form->ChangeMemo->trigger();
    EXPECT_EQ(form->MemoFilePath, folder / "memo.txt");
    EXPECT_TRUE(std::filesystem::exists(folder / "memo.txt"));
    EXPECT_TRUE(dialogs.messages.empty());

    Type(*form, "keep me");
    dialogs.ChooseFile(folder.Memo(), 0);
    // No answer is queued, so this switch goes through and writes "keep me" into memo.txt as it is
    // left.
    form->ChangeMemo->trigger();  // back to output.txt (asked, OK)
    dialogs.ChooseFile(folder / "memo", 0);
    dialogs.answers.push_back(Dialogs::Answer::Cancel);
    // The cancel keeps output.txt open, and memo.txt still holds what was written when it was
    // left, so asking never empties the file first.
    form->ChangeMemo->trigger();  // memo.txt exists: asked, cancelled
    EXPECT_EQ(form->MemoFilePath, folder.Memo());
    EXPECT_EQ(filetest::Slurp(folder / "memo.txt"), "keep me\r\n");
}

// Choosing the memo already open writes the edit out and then reads the file again, so the caret
// returns to 0, Modified clears and the title loses the mark.
TEST(Form1Memo, ChoosingTheOpenMemoWritesAndReadsItAgain) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "abc\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->SynEdit1->SetSelStart(3);
    Type(*form, "d");
    dialogs.ChooseFile(folder.Memo(), 0);
    form->ChangeMemo->trigger();
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "abcd\r\n");
    EXPECT_EQ(form->SynEdit1->Text(), "abcd\r\n");
    EXPECT_EQ(form->SynEdit1->SelStart(), 0);
    EXPECT_FALSE(form->SynEdit1->Modified());
    EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral("（更新）")));
}

// Picking a history entry whose file was removed shows one error, keeps the current memo and
// leaves the history as it was.
TEST(Form1Memo, HistoryEntryOfAVanishedFile) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    dialogs.ChooseFile(folder / "gone.txt", 1);
    form->ChangeMemo->trigger();
    dialogs.ChooseFile(folder.Memo(), 1);
    form->ChangeMemo->trigger();
    std::filesystem::remove(folder / "gone.txt");
    dialogs.messages.clear();
    // output.txt was already in the list, so gone.txt stays the newest entry.
    form->menu_FileHistory[0]->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ファイルが存在しません。"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(form->MemoFilePath, folder.Memo());
    EXPECT_EQ(form->Settings.FileHistory[0], folder / "gone.txt");
    // Only two entries exist, so the third slot stays hidden.
    EXPECT_FALSE(form->menu_FileHistory[2]->isVisible());
}

// A drop loads only the first file of the list, turns its lone LF into CR LF and ends its last
// line; the load clears undo and keeps the memo path, so the close writes the dropped text into
// the memo, not into one.txt.
TEST(Form1Memo, DroppedFileReplacesTheText) {
    ProgramFolder folder;
    filetest::Spit(folder / "one.txt", Sjis("落とした\nファイル"));
    filetest::Spit(folder / "two.txt", "ignored");
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "before");
    form->SynEdit1DropFiles({QString::fromStdString(folder / "one.txt"),
                             QString::fromStdString(folder / "two.txt")});
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("落とした\r\nファイル\r\n"));
    EXPECT_FALSE(form->SynEdit1->CanUndo());
    EXPECT_EQ(form->MemoFilePath, folder.Memo());
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), Sjis("落とした\r\nファイル\r\n"));
}

// A drop that cannot be read shows one message naming the path and leaves the editor text alone.
TEST(Form1Memo, UnreadableDroppedFileChangesNothing) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "stay");
    form->SynEdit1DropFiles({QString::fromStdString(folder / "missing.txt")});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("ファイル %1 は開けません").arg(QString::fromStdString(folder / "missing.txt")));
    // The text is still "stay" with no line end: typed text gets its CR LF only when it is
    // written.
    EXPECT_EQ(form->SynEdit1->Text(), "stay");
}

}  // namespace

namespace {

// Registers itself as the current opener for its lifetime and records each target instead of
// opening it; Open reports success every time.
class RecordingOpener : public ShellOpener {
public:
    RecordingOpener() { ShellOpener::SetCurrent(this); }
    // Clearing the current opener leaves no dangling pointer for later tests; the test declares
    // the opener before the form, so it outlives the form.
    ~RecordingOpener() override { ShellOpener::SetCurrent(nullptr); }
    bool Open(const QString& target) override {
        opened << target;
        return true;
    }
    QStringList opened;
};

// A left click on a URI in the memo passes the whole URI, and nothing else, to the current opener.
TEST(Form1Memo, ClickedUriGoesToTheDesktopHandler) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "see https://example.org/memo now\r\n");
    FakeDialogs dialogs;
    RecordingOpener opener;
    auto form = Start(folder);
    form->show();
    // The editor's pixel coordinates only mean something once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    SynEdit* e = form->SynEdit1;
    // Offset 10 falls inside the URI, which starts at offset 4, right after "see ".
    long pos = e->PositionOfOffset(10);
    // The point of that position plus a few pixels puts the click on the character itself rather
    // than on its left edge.
    QPoint at(static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 2,
              static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(opener.opened, QStringList{"https://example.org/memo"});
}

}  // namespace
