// The recovery copy of unwritten text: when it is written, what it holds, its removal
// when the memo is written, and the offer to restore it when a memo is opened.
#include <gtest/gtest.h>
#include <sys/file.h>

#include "app/logic/NormalForm.h"
#include "app/logic/RecoveryStore.h"
#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Program.h"
#include "platform/logic/InstanceLock.h"

using namespace formtest;

namespace {

std::string StateFolder() { return recovery::DefaultFolder(); }

// The program's clock of the copies, moved by hand.
struct FakeClock {
    explicit FakeClock(TForm1& form) : form(form) {
        form.Recovery->Clock = [this] { return now; };
    }
    // Moves the clock on and lets the program do what is due by then.
    void Advance(int64_t ms) {
        now += ms;
        form.Recovery->Tick();
        RunIdle();
        form.Recovery->WaitForWrite();
    }
    TForm1& form;
    int64_t now = 1000000;
};

std::optional<recovery::Record> CopyOf(const std::string& memo) {
    recovery::Record r;
    if (recovery::ReadCopy(StateFolder(), memo, &r) != recovery::Found::Copy) return std::nullopt;
    return r;
}

void PutCopy(const std::string& memo, const std::string& text) {
    std::string error;
    ASSERT_TRUE(recovery::WriteCopy(StateFolder(), memo, text, &error)) << error;
}

std::vector<std::string> DeclinedCopies() {
    std::vector<std::string> found;
    if (!std::filesystem::exists(StateFolder())) return found;
    for (const std::string& name : filetest::Listing(StateFolder()))
        if (name.ends_with(".declined")) found.push_back(StateFolder() + "/" + name);
    return found;
}

// Asked about the memo at path, named on a line of its own, over the shown window.
bool Asked(const FakeDialogs& dialogs, const std::string& memo) {
    for (const ShownMessage& m : dialogs.messages)
        if (m.text.startsWith(Form1Text::kRecoveryQuestion)) {
            EXPECT_EQ(m.text, Form1Text::kRecoveryQuestion + '\n' + QString::fromStdString(memo));
            EXPECT_EQ(m.caption, Form1Text::kCaptionConfirm);
            EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
            EXPECT_TRUE(m.overShownWindow);
            return true;
        }
    return false;
}

QString Title(const std::string& memo, bool modified) {
    return Form1Text::kTitlePrefix + QString::fromStdString(memo) +
           (modified ? Form1Text::kModifiedMark : QString());
}

TEST(Form1Recovery, ACopyIsWrittenAfterAPauseAndDuringLongTyping) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);
    Type(*form, "abc");
    clock.Advance(1999);
    EXPECT_FALSE(CopyOf(folder.Memo()));
    clock.Advance(1);
    ASSERT_TRUE(CopyOf(folder.Memo()));
    EXPECT_EQ(CopyOf(folder.Memo())->text, "abc\r\n");
    EXPECT_EQ(filetest::ModeOf(StateFolder()), 0700u);
    EXPECT_EQ(filetest::ModeOf(StateFolder() + "/" + recovery::FileNameFor(folder.Memo())), 0600u);
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "");  // the memo itself waits for closing

    // Typing without a pause of two seconds: the copy still follows within the limit.
    int64_t typingFrom = clock.now;
    std::string typed = "abc";
    while (CopyOf(folder.Memo())->text == "abc\r\n") {
        ASSERT_LT(clock.now - typingFrom, 10000);
        Type(*form, "d");
        typed += "d";
        clock.Advance(500);
    }
    EXPECT_GE(clock.now - typingFrom, RecoverySchedule::kMaxAgeMs);
    EXPECT_EQ(CopyOf(folder.Memo())->text, typed + "\r\n");
    EXPECT_TRUE(dialogs.messages.empty());

    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), typed + "\r\n");
    EXPECT_FALSE(CopyOf(folder.Memo()));
    EXPECT_TRUE(filetest::Listing(StateFolder()).empty());
}

// Lone LF and CR, NUL, undefined bytes, lone lead bytes, duplicate codes.
const std::string kOddBytes = std::string("first\nsecond\rthird\r\n") +
                              std::string("nul\0inside\x80\xA0\xFD\xFE\xFF\r\n", 17) +
                              "lead\x82\r\n" + "pair\x81\x7F\x85\x40\r\n" +
                              "dup\x87\x90\xED\x40\xFA\x4A\xEE\xF9\x81\xE0" + "\xFA\x40\xF0\x40";

TEST(Form1Recovery, TheCopyHoldsTheBytesTheMemoWriteWouldPutOnDisk) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), kOddBytes);
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);
    form->SynEdit1->SetSelStart(5);
    Type(*form, QStringLiteral("!漢字ｶﾅ"));
    clock.Advance(RecoverySchedule::kQuietMs);
    ASSERT_TRUE(CopyOf(folder.Memo()));
    EXPECT_EQ(CopyOf(folder.Memo())->text, form->CurrentMemoCopy());
    EXPECT_EQ(CopyOf(folder.Memo())->memoPath, folder.Memo());
    ASSERT_TRUE(CloseForm(*form));
    std::string expected = NormalForm(kOddBytes);
    expected.insert(5, Sjis("!漢字ｶﾅ"));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), expected);
}

TEST(Form1Recovery, ADroppedFileMakesACopyDueAndACleanCloseRemovesIt) {
    ProgramFolder folder;
    filetest::Spit(folder / "dropped.txt", "from a drop\n");
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);
    form->SynEdit1DropFiles({QString::fromStdString(folder / "dropped.txt")});
    clock.Advance(RecoverySchedule::kQuietMs);
    ASSERT_TRUE(CopyOf(folder.Memo()));
    EXPECT_EQ(CopyOf(folder.Memo())->text, "from a drop\r\n");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_FALSE(CopyOf(folder.Memo()));

    // A close without changes removes a copy too.
    PutCopy(folder.Memo(), "from a drop\r\n");  // the same as the memo: nothing to offer
    form = StartShown(folder);
    EXPECT_FALSE(Asked(dialogs, folder.Memo()));
    EXPECT_FALSE(CopyOf(folder.Memo()));
    PutCopy(folder.Memo(), "from a drop\r\n");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_FALSE(CopyOf(folder.Memo()));
    EXPECT_TRUE(DeclinedCopies().empty());
}

TEST(Form1Recovery, YesRestoresTheTextAsOneEditThatUndoTakesBack) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), Sjis("前の内容\r\n"));
    PutCopy(folder.Memo(), Sjis("前の内容\r\n書きかけの行\r\n"));
    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    auto form = Start(folder);
    EXPECT_TRUE(dialogs.messages.empty());  // not before the window is on the screen
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(Asked(dialogs, folder.Memo()));
    EXPECT_EQ(form->CurrentMemoCopy(), Sjis("前の内容\r\n書きかけの行\r\n"));
    EXPECT_EQ(form->windowTitle(), Title(folder.Memo(), true));
    EXPECT_TRUE(form->UnDo->isEnabled());
    EXPECT_EQ(filetest::Slurp(folder.Memo()), Sjis("前の内容\r\n"));  // untouched until written
    EXPECT_TRUE(CopyOf(folder.Memo()));  // still needed: nothing holds the text but the editor

    form->UnDo->trigger();
    EXPECT_EQ(form->CurrentMemoCopy(), Sjis("前の内容\r\n"));
    EXPECT_EQ(form->windowTitle(), Title(folder.Memo(), false));
    EXPECT_FALSE(form->UnDo->isEnabled());
    form->ReDo->trigger();
    EXPECT_EQ(form->windowTitle(), Title(folder.Memo(), true));

    // Killed again before any write: the next start offers the same text again.
    form.reset();
    dialogs.messages.clear();
    dialogs.answers = {Dialogs::Answer::Yes};
    form = StartShown(folder);
    EXPECT_TRUE(Asked(dialogs, folder.Memo()));
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), Sjis("前の内容\r\n書きかけの行\r\n"));
    EXPECT_FALSE(CopyOf(folder.Memo()));
    EXPECT_TRUE(DeclinedCopies().empty());
}

TEST(Form1Recovery, NoKeepsTheMemoAndPutsTheCopyAsideWithATimeStamp) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "kept\r\n");
    PutCopy(folder.Memo(), "declined\r\n");
    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::No};
    auto form = StartShown(folder);
    EXPECT_TRUE(Asked(dialogs, folder.Memo()));
    EXPECT_EQ(form->SynEdit1->Text(), "kept\r\n");
    EXPECT_EQ(form->windowTitle(), Title(folder.Memo(), false));
    EXPECT_FALSE(form->UnDo->isEnabled());
    EXPECT_FALSE(CopyOf(folder.Memo()));
    std::vector<std::string> declined = DeclinedCopies();
    ASSERT_EQ(declined.size(), 1u);
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-");
    EXPECT_NE(declined[0].find(stamp.toStdString()), std::string::npos) << declined[0];
    recovery::Record kept;
    ASSERT_TRUE(recovery::Parse(filetest::Slurp(declined[0]), &kept));
    EXPECT_EQ(kept.text, "declined\r\n");
    EXPECT_EQ(kept.memoPath, folder.Memo());

    // A new copy of this run does not touch the declined one.
    FakeClock clock(*form);
    Type(*form, "x");
    clock.Advance(RecoverySchedule::kQuietMs);
    EXPECT_EQ(CopyOf(folder.Memo())->text, "xkept\r\n");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(DeclinedCopies(), declined);
    dialogs.messages.clear();
    form = StartShown(folder);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Recovery, ADamagedCopyIsNeverOfferedButKeptAndTheUserToldWhere) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "memo\r\n");
    PutCopy(folder.Memo(), "longer unsaved text\r\n");
    const std::string path = StateFolder() + "/" + recovery::FileNameFor(folder.Memo());
    std::string damaged = filetest::Slurp(path);
    damaged.resize(damaged.size() - 5);
    filetest::Spit(path, damaged);
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    EXPECT_FALSE(Asked(dialogs, folder.Memo()));
    EXPECT_EQ(form->SynEdit1->Text(), "memo\r\n");
    std::vector<std::string> declined = DeclinedCopies();
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(filetest::Slurp(declined[0]), damaged);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, Form1Text::kRecoveryAside + QString::fromStdString(declined[0]));
    EXPECT_EQ(dialogs.messages[0].caption, Form1Text::kCaptionWarning);
}

TEST(Form1Recovery, SwitchingToAMemoWithACopyOffersIt) {
    ProgramFolder folder;
    const std::string other = folder / "other.txt";
    const std::string gone = folder / "gone.txt";
    filetest::Spit(other, "other on disk\r\n");
    PutCopy(other, "other unsaved\r\n");
    PutCopy(gone, "the file was lost, the copy was not\r\n");
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);
    Type(*form, "mine");
    clock.Advance(RecoverySchedule::kQuietMs);
    ASSERT_TRUE(CopyOf(folder.Memo()));

    dialogs.ChooseFile(other);
    dialogs.answers = {Dialogs::Answer::Ok, Dialogs::Answer::Yes};  // open it? restore?
    form->ChangeMemo->trigger();
    ASSERT_EQ(form->MemoFilePath, other);
    EXPECT_TRUE(Asked(dialogs, other));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "mine\r\n");
    EXPECT_FALSE(CopyOf(folder.Memo()));  // written, so its copy went
    EXPECT_EQ(form->SynEdit1->Text(), "other unsaved\r\n");
    EXPECT_EQ(form->windowTitle(), Title(other, true));
    EXPECT_EQ(filetest::Slurp(other), "other on disk\r\n");

    // A new memo whose name has a copy: created empty, and the copy offered.
    dialogs.messages.clear();
    dialogs.ChooseFile(gone);
    dialogs.answers = {Dialogs::Answer::Yes};
    form->ChangeMemo->trigger();
    ASSERT_EQ(form->MemoFilePath, gone);
    EXPECT_TRUE(Asked(dialogs, gone));
    EXPECT_EQ(filetest::Slurp(other), "other unsaved\r\n");
    EXPECT_FALSE(CopyOf(other));
    EXPECT_EQ(form->SynEdit1->Text(), "the file was lost, the copy was not\r\n");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(gone), "the file was lost, the copy was not\r\n");
    EXPECT_TRUE(filetest::Listing(StateFolder()).empty());
}

// The copies' folder fails: typing goes on, no box is shown, and the copies come back
// once the folder can take them.
TEST(Form1Recovery, AFullDiskForTheCopiesCostsNoTextAndShowsNoBox) {
    ProgramFolder folder;
    filetest::FullDiskFolder disk;
    ::setenv("XDG_STATE_HOME", disk.path().c_str(), 1);
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);  // before the first edit, whose time the schedule keeps
    // Past the file-size limit where the disk is no tmpfs, under it where it is.
    filetest::Spit(folder.Memo(), "");
    form->SynEdit1->SetSelTextExternal(std::string(filetest::FullDiskFolder::kLimit + 100, 'z') + "\r\n");
    form->SynEdit1->SetSelStart(0);
    disk.Fill();
    std::string typed;
    for (int second = 0; second < 120; ++second) {
        Type(*form, "k");
        typed += "k";
        clock.Advance(1000);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << disk.method();
    EXPECT_FALSE(CopyOf(folder.Memo()));
    EXPECT_TRUE(form->Recovery->Schedule().Unsaved());
    // Said once, in the status bar, and kept there while it lasts.
    EXPECT_TRUE(form->NoticePanel->isVisibleTo(form.get()));
    EXPECT_EQ(form->NoticePanel->text(), Form1Text::kRecoveryFailing.arg(QString::fromStdString(StateFolder())));
    disk.MakeRoom();
    clock.Advance(RecoverySchedule::kMaxRetryMs);
    EXPECT_EQ(form->NoticePanel->text(), Form1Text::kRecoveryWorksAgain);
    ASSERT_TRUE(CopyOf(folder.Memo()));
    EXPECT_EQ(CopyOf(folder.Memo())->text, form->CurrentMemoCopy());
    EXPECT_EQ(form->CurrentMemoCopy().substr(0, 121), typed + "z");
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()).size(), typed.size() + filetest::FullDiskFolder::kLimit + 102);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Ended from under its window (the display went), the program writes an edited memo
// without a box, and its copy goes; an unedited memo is left as it is on disk.
TEST(Form1Recovery, WritingAtExitWritesAnEditedMemoInPlaceOfItsCopy) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "a\r\n");
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    filetest::Spit(folder.Memo(), "changed elsewhere\r\n");
    form->WriteMemoAtExit();
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "changed elsewhere\r\n") << "an unedited memo was written";

    FakeClock clock(*form);
    form->SynEdit1->SetSelStart(1);
    Type(*form, "b");
    clock.Advance(2000);
    ASSERT_TRUE(CopyOf(folder.Memo()));
    form->WriteMemoAtExit();
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "ab\r\n");
    EXPECT_FALSE(CopyOf(folder.Memo()));
    // The other program's text, which no one could be asked about, stays beside the memo.
    std::vector<std::string> outside;
    for (const std::string& name : filetest::Listing(folder / ""))
        if (name.starts_with("output.outside-")) outside.push_back(name);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(filetest::Slurp(folder / outside[0]), "changed elsewhere\r\n");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(CloseForm(*form));
}

// No box can be shown at exit: a write that fails there is silent, and the copy stays
// for the next start.
TEST(Form1Recovery, AFailedWriteAtExitShowsNothingAndKeepsTheCopy) {
    ProgramFolder folder;           // the user's folders, with the copies
    filetest::FullDiskFolder disk;  // the program's folder, with the memo
    FakeDialogs dialogs;
    auto form = std::make_unique<TForm1>(disk.path() + "/");
    const std::string memo = disk / "output.txt";
    FakeClock clock(*form);
    const std::string text = std::string(filetest::FullDiskFolder::kLimit + 100, 'z') + "\r\n";
    form->SynEdit1->SetSelTextExternal(text);
    clock.Advance(2000);
    ASSERT_TRUE(CopyOf(memo));
    disk.Fill();
    form->WriteMemoAtExit();
    disk.MakeRoom();
    EXPECT_TRUE(dialogs.messages.empty()) << disk.method();
    ASSERT_TRUE(CopyOf(memo)) << disk.method();
    EXPECT_EQ(CopyOf(memo)->text, text);
    EXPECT_NE(filetest::Slurp(memo), text);
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(memo), text);
}

TEST(Form1Recovery, AReadOnlyStateFolderCostsNoTextAndShowsNoBox) {
    ProgramFolder folder;
    std::string why;
    auto readOnly = filetest::ReadOnlyFolder::Make({}, &why);
    if (!readOnly) GTEST_SKIP() << why;
    ::setenv("XDG_STATE_HOME", readOnly->path().c_str(), 1);
    FakeDialogs dialogs;
    auto form = StartShown(folder);
    FakeClock clock(*form);
    std::string typed;
    for (int second = 0; second < 120; ++second) {
        Type(*form, "r");
        typed += "r";
        clock.Advance(1000);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form->NoticePanel->text(), Form1Text::kRecoveryFailing.arg(QString::fromStdString(StateFolder())));
    EXPECT_FALSE(std::filesystem::exists(readOnly->path() + "/Quillora"));
    EXPECT_EQ(form->SynEdit1->Text(), typed);
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), typed + "\r\n");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Recovery, ARefusedSecondStartNeverTouchesACopy) {
    ProgramFolder folder;
    filetest::TempFolder runtime;
    filetest::Spit(folder.Memo(), "memo\r\n");
    PutCopy(folder.Memo(), "unsaved\r\n");
    const std::string path = StateFolder() + "/" + recovery::FileNameFor(folder.Memo());
    struct stat before {};
    ::stat(path.c_str(), &before);
    const std::string lockPath = runtime / "Quillora.lock";
    filetest::HolderProcess first([&] {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(first.SetupOk());
    FakeDialogs dialogs;
    InstanceLock lock(runtime.path());
    EXPECT_EQ(RunProgram(lock, folder.Dir(), [] {}), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, Form1Text::kRunningTwice);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(CopyOf(folder.Memo())->text, "unsaved\r\n");
    EXPECT_EQ(filetest::Listing(StateFolder()).size(), 1u);
}

}  // namespace
