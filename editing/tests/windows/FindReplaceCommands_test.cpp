// Find and replace driven through the dialogs' handlers over a real editor.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "editing/tests/logic/SjisTestSupport.h"
#include "editing/windows/FindReplace.h"
#include "platform/logic/Cp932.h"
#include "platform/tests/windows/EditWindowTestSupport.h"

namespace {

using edittest::RecordingDialogs;
using edittest::ShownMessage;
using edittest::Sjis;
using edittest::Select;
using edittest::UndoTrail;
using editing::SearchDirection;

struct Selection {
    long long start, length;
    bool operator==(const Selection&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Selection& s) {
    return os << "(" << s.start << "," << s.length << ")";
}
Selection SelectionOf(const SynEdit& e) { return {e.SelStart(), e.SelLength()}; }

ShownMessage NotFound(const char* findUtf8) {
    return {QString::fromUtf8(findUtf8) + QStringLiteral("は見つかりません"),
            QStringLiteral("Information")};
}

class FindReplaceTest : public ::testing::Test {
protected:
    SynEdit editor;
    FindReplaceCommands commands{editor, nullptr};
    RecordingDialogs boxes;
};

// ---- find dialog ----------------------------------------------------------------------

struct FindCase {
    const char* name;
    const char* text;           // UTF-8
    const char* find;           // UTF-8
    long long caret;
    SearchDirection direction;
    std::vector<Selection> steps;  // one press each; a last press then finds nothing
};

TEST_F(FindReplaceTest, FindStepsThroughTheTextAndStopsWithTheMessage) {
    const FindCase cases[] = {
        {"down in aaaa", "aaaa", "aa", 0, SearchDirection::Down, {{0, 2}, {2, 2}}},
        {"up in aaaa", "aaaa", "aa", 4, SearchDirection::Up, {{2, 2}, {0, 2}}},
        {"down from the very end", "aaaa", "aa", 4, SearchDirection::Down, {}},
        // ア is 83 41: its second byte is an A, which is no character of its own.
        {"one byte never matches a second byte, down", "アAアA", "A", 0, SearchDirection::Down,
         {{2, 1}, {5, 1}}},
        {"one byte never matches a second byte, up", "アAアA", "A", 6, SearchDirection::Up,
         {{5, 1}, {2, 1}}},
        {"case counts", "Word word WORD", "word", 0, SearchDirection::Down, {{5, 4}}},
        {"inside a longer word", "swordfish", "word", 0, SearchDirection::Down, {{1, 4}}},
        {"across a line end", "一行目\r\n二行目", "目\r\n二", 0, SearchDirection::Down,
         {{4, 6}}},
        {"kanji find text", "検索語と検索語", "検索語", 14, SearchDirection::Up,
         {{8, 6}, {0, 6}}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.messages.clear();
        editor.SetText(Sjis(c.text));
        editor.SetSelStart(c.caret);
        commands.FindDialog1->SetFindText(Sjis(c.find));
        commands.FindDialog1->SetDirection(c.direction);
        // What the user may tick changes nothing.
        commands.FindDialog1->MatchCaseBox->setChecked(false);
        commands.FindDialog1->WholeWordBox->setChecked(true);
        for (const Selection& expected : c.steps) {
            commands.FindDialog1Find();
            EXPECT_EQ(SelectionOf(editor), expected);
        }
        const Selection before = SelectionOf(editor);
        commands.FindDialog1Find();
        EXPECT_EQ(SelectionOf(editor), before);
        EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{NotFound(c.find)});
    }
}

TEST_F(FindReplaceTest, AMatchIsSelectedAndItsDialogComesBackToTheFront) {
    editor.SetText(Sjis("あいうえお あいうえお"));
    editor.show();
    commands.FindExecute();
    commands.ReplaceExecute();
    ASSERT_TRUE(QTest::qWaitForWindowActive(commands.ReplaceDialog1));
    commands.FindDialog1->SetFindText(Sjis("うえ"));
    commands.ReplaceDialog1->SetFindText(Sjis("いう"));
    struct Press {
        QPushButton* button;
        QDialog* dialog;
        Selection selected;
    };
    const Press presses[] = {
        {commands.FindDialog1->FindNextButton, commands.FindDialog1, {4, 4}},
        {commands.ReplaceDialog1->FindNextButton, commands.ReplaceDialog1, {13, 4}},
    };
    for (const Press& p : presses) {
        editor.activateWindow();  // the user went back to the text meanwhile
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        p.button->click();
        EXPECT_EQ(SelectionOf(editor), p.selected);
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.dialog));
        EXPECT_EQ(editor.focusWidget(), &editor);
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FindReplaceTest, DialogsKeepTheirOwnTextsBetweenOpenings) {
    commands.FindExecute();
    QTest::keyClicks(commands.FindDialog1->FindEdit, "find me");
    commands.FindDialog1->CancelButton->click();
    EXPECT_FALSE(commands.FindDialog1->isVisible());
    commands.ReplaceExecute();
    QTest::keyClicks(commands.ReplaceDialog1->FindEdit, "other");
    QTest::keyClicks(commands.ReplaceDialog1->ReplaceEdit, "with");
    QTest::keyClick(commands.ReplaceDialog1, Qt::Key_Escape);
    EXPECT_FALSE(commands.ReplaceDialog1->isVisible());

    commands.FindExecute();
    commands.FindExecute();  // already open: only brought to the front
    commands.ReplaceExecute();
    EXPECT_TRUE(commands.FindDialog1->isVisible());
    EXPECT_EQ(commands.FindDialog1->FindText(), "find me");
    EXPECT_EQ(commands.ReplaceDialog1->FindText(), "other");
    EXPECT_EQ(commands.ReplaceDialog1->ReplaceText(), "with");
}

// ---- replace button ---------------------------------------------------------------------

TEST_F(FindReplaceTest, ReplacePressesWalkForwardOneOccurrenceEach) {
    editor.SetText(Sjis("置換 abc 置換 abc"));
    commands.ReplaceDialog1->SetFindText(Sjis("置換"));
    commands.ReplaceDialog1->SetReplaceText("R");
    commands.ReplaceDialog1Find();  // the usual start: the match is selected first
    EXPECT_EQ(SelectionOf(editor), (Selection{0, 4}));
    const std::vector<std::pair<const char*, long long>> presses = {
        {"R abc 置換 abc", 1}, {"R abc R abc", 7}};
    for (const auto& [text, caret] : presses) {
        commands.ReplaceDialog1->ReplaceButton->click();
        EXPECT_EQ(editor.Text(), Sjis(text));
        EXPECT_EQ(SelectionOf(editor), (Selection{caret, 0}));
    }
    EXPECT_TRUE(boxes.messages.empty());
    commands.ReplaceDialog1->ReplaceButton->click();
    EXPECT_EQ(editor.Text(), Sjis("R abc R abc"));
    EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{NotFound("置換")});
    EXPECT_EQ(UndoTrail(editor),
              (std::vector<std::string>{Sjis("R abc 置換 abc"), Sjis("置換 abc 置換 abc")}));
}

TEST_F(FindReplaceTest, ReplaceTakesWhateverIsSelected) {
    editor.SetText("hello world");
    Select(editor, 0, 5);
    commands.ReplaceDialog1->SetFindText("zzz");
    commands.ReplaceDialog1->SetReplaceText("bye");
    commands.ReplaceDialog1Replace(false);
    EXPECT_EQ(editor.Text(), "bye world");
    EXPECT_EQ(SelectionOf(editor), (Selection{3, 0}));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FindReplaceTest, ReplaceFindNextSearchesForwardOnlyWithItsOwnText) {
    editor.SetText("ab ab ab");
    editor.SetSelStart(4);
    commands.FindDialog1->SetFindText("zz");
    commands.ReplaceDialog1->SetFindText("ab");
    commands.ReplaceDialog1Find();
    EXPECT_EQ(SelectionOf(editor), (Selection{6, 2}));
    commands.ReplaceDialog1Find();
    EXPECT_EQ(SelectionOf(editor), (Selection{6, 2}));
    EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{NotFound("ab")});
}

// A long memo is searched piece by piece from the caret: the matches are those a search
// over the whole text finds, also across the pieces' seams and after long runs of lead
// bytes (whose parity decides where characters start).
TEST_F(FindReplaceTest, SearchesInPiecesAgreeWithTheWholeText) {
    sjistest::RandomSjis random(16);
    std::string text;
    while (text.size() < 600000) {
        const std::size_t pick = random.Below(4);
        text += pick == 0 ? std::string(random.Below(3000), '\x83') : pick == 1 ? Sjis("アA") : pick == 2 ? "A\r\n" : "xyz";
    }
    editor.SetText(text);
    for (const std::string find : {std::string("A"), Sjis("アA"), std::string("\x83\x83" "A")}) {
        commands.FindDialog1->SetFindText(find);
        for (const SearchDirection direction : {SearchDirection::Down, SearchDirection::Up}) {
            commands.FindDialog1->SetDirection(direction);
            for (int k = 0; k < 6; ++k) {
                const auto caret = static_cast<long long>(random.Below(text.size() + 1));
                editor.SetSelStart(caret);
                const long long start = editor.SelStart();  // the caret may have moved to a character start
                const auto expected = editing::SearchText(text, static_cast<std::size_t>(start), 0, find, direction);
                boxes.messages.clear();
                commands.FindDialog1Find();
                if (expected)
                    EXPECT_EQ(editor.SelStart(), static_cast<long long>(*expected));
                else
                    EXPECT_EQ(boxes.messages.size(), 1u);
            }
        }
    }
}

// The piece an upward search reads first starts inside a run of 70001 lead bytes: the A
// after the run is the second byte of a character, which only the whole run tells.
TEST_F(FindReplaceTest, UpwardSearchSeesTheWholeRunOfLeadBytes) {
    const std::string text = "xyz" + std::string(70001, '\x83') + "A" + std::string(101, 'B');
    editor.SetText(text);
    editor.SetSelStart(static_cast<long long>(text.size()));
    commands.FindDialog1->SetFindText("A");
    commands.FindDialog1->SetDirection(SearchDirection::Up);
    commands.FindDialog1Find();
    EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{NotFound("A")});
}

// A find text that ends in a lone lead byte (pasted from an escape blob) matches the
// first byte of a character; find, replace and replace all all keep the second byte.
TEST_F(FindReplaceTest, FindTextEndingInALoneLeadByte) {
    const std::string text = "\x83\x41\x83\x41";  // アア
    const std::string shownLead = cp932::decode("\x83");
    editor.SetText(text);
    commands.FindDialog1->SetFindText("\x83");
    commands.FindDialog1Find();
    EXPECT_EQ(SelectionOf(editor), (Selection{0, 1}));
    commands.FindDialog1Find();
    EXPECT_EQ(SelectionOf(editor), (Selection{2, 1}));
    commands.FindDialog1Find();
    EXPECT_EQ(boxes.messages, std::vector<ShownMessage>{NotFound(shownLead.c_str())});

    editor.SetText(text);
    commands.ReplaceDialog1->SetFindText("\x83");
    commands.ReplaceDialog1->SetReplaceText("\x78");
    commands.ReplaceDialog1->ReplaceButton->click();
    EXPECT_EQ(editor.Text(), "\x78\x41\x83\x41");
    EXPECT_EQ(SelectionOf(editor), (Selection{1, 0}));
    commands.ReplaceDialog1->ReplaceButton->click();
    EXPECT_EQ(editor.Text(), "\x78\x41\x78\x41");

    editor.SetText(text);
    commands.ReplaceDialog1->ReplaceAllButton->click();
    EXPECT_EQ(editor.Text(), "\x78\x41\x78\x41");
    EXPECT_EQ(SelectionOf(editor), (Selection{3, 0}));
}

// é has no Shift_JIS form: no memo can hold it, so it is found nowhere (it used to be
// searched as the "?" it would become).
TEST_F(FindReplaceTest, FindTextWithoutShiftJisFormIsFoundNowhere) {
    editor.SetText("what? who?");
    commands.FindDialog1->FindEdit->setText(QString::fromUtf8("\xC3\xA9"));
    commands.FindDialog1Find();
    commands.ReplaceDialog1->FindEdit->setText(QString::fromUtf8("\xC3\xA9"));
    commands.ReplaceDialog1->SetReplaceText("!");
    commands.ReplaceDialog1Find();
    commands.ReplaceDialog1->ReplaceAllButton->click();
    EXPECT_EQ(editor.Text(), "what? who?");
    EXPECT_EQ(SelectionOf(editor), (Selection{0, 0}));
    EXPECT_EQ(boxes.messages,
              (std::vector<ShownMessage>{NotFound("\xC3\xA9"), NotFound("\xC3\xA9")}));
}

// ---- replace all -----------------------------------------------------------------------

// The dialog's loop done literally, one search and one replacement at a time.
void LiteralReplaceAll(FindReplaceCommands& commands) {
    for (;;) {
        const bool found = commands.ReplaceFindNext(true);
        commands.ReplaceStep(true);
        if (!found) return;
    }
}

struct ReplaceAllCase {
    const char* name;
    std::string text;
    long long selStart, selLength;
    std::string find, replacement;
    std::string expected;
    long long caret;  // after replace all, nothing selected
};

std::vector<ReplaceAllCase> ReplaceAllCases() {
    using sjistest::Bytes;
    return {
        {"a to aa stops", "aaa", 0, 0, "a", "aa", "aaaaaa", 6},
        {"only after the caret", "a-a-a-a", 3, 0, "a", "b", "a-a-b-b", 7},
        {"only after the selection", "abc abc abc", 0, 3, "abc", "X", "abc X X", 7},
        // ア is 83 41 and Б is 84 41.
        {"second bytes stay intact", Sjis("アAアAБA"), 0, 0, "A", "z", Sjis("アzアzБz"), 9},
        {"two-byte text, other lengths", Sjis("日本語a日本語a"), 0, 0, Sjis("日本"),
         Sjis("にっぽん"), Sjis("にっぽん語aにっぽん語a"), 19},
        {"across lines", Sjis("行\r\n行\r\n"), 0, 0, "\r\n", " ", Sjis("行 行 "), 6},
        {"to nothing", "a1a2a3", 1, 0, "a", "", "a123", 3},
        {"no match: the selection is replaced", "abc def", 0, 3, "q", "R", "R def", 1},
        {"lone bytes of the text survive", Bytes({0x82, 'a', 0xFD, 'a', 0}), 0, 0, "a", "bb",
         Bytes({0x82, 'a', 0xFD, 'b', 'b', 0}), 5},
    };
}

TEST_F(FindReplaceTest, ReplaceAllGivesWhatTheLoopGives) {
    for (const ReplaceAllCase& c : ReplaceAllCases()) {
        SCOPED_TRACE(c.name);
        editor.SetText(c.text);
        Select(editor, c.selStart, c.selLength);
        commands.ReplaceDialog1->SetFindText(c.find);
        commands.ReplaceDialog1->SetReplaceText(c.replacement);
        commands.ReplaceDialog1->ReplaceAllButton->click();
        EXPECT_EQ(sjistest::Hex(editor.Text()), sjistest::Hex(c.expected));
        EXPECT_EQ(SelectionOf(editor), (Selection{c.caret, 0}));

        SynEdit literal;
        FindReplaceCommands literalCommands(literal, nullptr);
        literal.SetText(c.text);
        Select(literal, c.selStart, c.selLength);
        literalCommands.ReplaceDialog1->SetFindText(c.find);
        literalCommands.ReplaceDialog1->SetReplaceText(c.replacement);
        LiteralReplaceAll(literalCommands);
        EXPECT_EQ(literal.Text(), editor.Text());
        EXPECT_EQ(SelectionOf(literal), SelectionOf(editor));
        // One undo step takes back all the loop did.
        EXPECT_EQ(UndoTrail(editor), std::vector<std::string>{c.text});
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FindReplaceTest, ReplaceAllWithNothingToReplaceChangesAndSaysNothing) {
    editor.SetText("abc abc");
    editor.SetSelStart(5);
    commands.ReplaceDialog1->SetFindText("abc");
    commands.ReplaceDialog1->SetReplaceText("X");
    commands.ReplaceDialog1Replace(true);
    EXPECT_EQ(editor.Text(), "abc abc");
    EXPECT_EQ(SelectionOf(editor), (Selection{5, 0}));
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FindReplaceTest, ReplaceAllAgreesWithTheLoopOnRandomTexts) {
    // Find and replacement texts are whole characters, as typed into the dialog.
    const std::vector<std::string> pieces = {"a", "A", "aa", Sjis("ア"), Sjis("あa"), " ", ""};
    sjistest::RandomSjis random(20240517);
    for (int round = 0; round < 150; ++round) {
        const std::string text = random.Text(40);
        const std::string find = pieces[random.Below(pieces.size() - 1)];
        const std::string replacement = pieces[random.Below(pieces.size())];
        const auto caret = static_cast<long long>(random.Below(text.size() + 1));
        SynEdit linear, literal;
        FindReplaceCommands linearCommands(linear, nullptr), literalCommands(literal, nullptr);
        for (auto [e, c] : {std::pair{&linear, &linearCommands}, {&literal, &literalCommands}}) {
            e->SetText(text);
            e->SetSelStart(caret);
            c->ReplaceDialog1->SetFindText(find);
            c->ReplaceDialog1->SetReplaceText(replacement);
        }
        const std::string held = linear.Text();  // line ends made CR LF
        linearCommands.ReplaceDialog1Replace(true);
        LiteralReplaceAll(literalCommands);
        SCOPED_TRACE(sjistest::Hex(text) + " / " + sjistest::Hex(find));
        ASSERT_EQ(sjistest::Hex(linear.Text()), sjistest::Hex(literal.Text()));
        ASSERT_EQ(SelectionOf(linear), SelectionOf(literal));
        if (literal.CanUndo()) ASSERT_EQ(UndoTrail(linear), std::vector<std::string>{held});
        else ASSERT_FALSE(linear.CanUndo());
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FindReplaceTest, ReplaceAllIsOneChangeOfTheTextAndStaysLinear) {
    // 100,000 occurrences in a 1 MB memo of kanji and kana: a few tens of milliseconds
    // done in one pass, many minutes if every replacement cost a walk over the text.
    std::string line;
    for (int i = 0; i < 10; ++i) line += "a" + Sjis("漢字かな") + "x";
    std::string memo;
    for (int i = 0; i < 10000; ++i) memo += line + "\r\n";
    editor.SetText(memo);
    const uint64_t counterBefore = editor.ChangeCounter();
    QSignalSpy changes(&editor, &SynEdit::Changed);
    commands.ReplaceDialog1->SetFindText("a");
    commands.ReplaceDialog1->SetReplaceText(Sjis("あa"));
    QElapsedTimer timer;
    timer.start();
    commands.ReplaceDialog1Replace(true);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NE(editor.ChangeCounter(), counterBefore);
    const std::string text = editor.Text();
    EXPECT_EQ(text.size(), memo.size() + 200000);
    // The caret stands before the last "漢字かなx\r\n"; one undo takes back every "あa".
    const std::size_t tail = text.size() - 11;
    EXPECT_EQ(editor.SelStart(), static_cast<long long>(tail));
    editor.Undo();
    EXPECT_EQ(editor.Text(), memo);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(changes.count(), 2);
}

// Replace all used to change the document once per occurrence, each change with its own
// undo record and its own decoded copy of the replacement, all held until the last: a
// million occurrences took 14 GB and more. However many occurrences there are, the
// document now changes as often, and one undo takes all of them back.
TEST_F(FindReplaceTest, ReplaceAllChangesTheDocumentAsOftenForAnyNumberOfOccurrences) {
    const std::string unit = Sjis("東京、");
    std::optional<uint64_t> modificationsOfOne;
    for (const int occurrences : {1, 10, 1000, 20000}) {
        SCOPED_TRACE(occurrences);
        std::string memo = Sjis("前\r\n");
        for (int i = 0; i < occurrences; ++i) memo += unit + (i % 10 == 9 ? "\r\n" : "");
        editor.SetText(memo);
        QSignalSpy changes(&editor, &SynEdit::Changed);
        commands.ReplaceDialog1->SetFindText(Sjis("東京"));
        commands.ReplaceDialog1->SetReplaceText(Sjis("大阪"));
        const uint64_t before = editor.ChangeCounter();
        commands.ReplaceDialog1Replace(true);
        const uint64_t modifications = editor.ChangeCounter() - before;
        if (!modificationsOfOne) modificationsOfOne = modifications;
        EXPECT_EQ(modifications, *modificationsOfOne);
        EXPECT_EQ(changes.count(), 1);
        std::string expected = memo;
        for (std::size_t at = 0; (at = expected.find(Sjis("東京"), at)) != std::string::npos;)
            expected.replace(at, 4, Sjis("大阪"));
        ASSERT_EQ(editor.Text(), expected);
        EXPECT_EQ(UndoTrail(editor), std::vector<std::string>{memo});
    }
}

}  // namespace
