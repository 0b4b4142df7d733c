// The window that looks back through the memo's backups: backups the timer wrote under
// each naming scheme and recovery copies put aside, listed and restored; restore and undo
// byte for byte; files that go or cannot be read while it is open; a backup too large.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

#include "app/logic/RecoveryStore.h"
#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/BackupHistoryDlg.h"
#include "app/windows/BackupHistoryText.h"
#include "app/windows/BackupTextView.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Form1Text.h"
#include "app/logic/MemoLimits.h"

using namespace formtest;
namespace T = BackupHistoryText;

namespace {

// Column order of the list; CellText takes these indexes.
enum Column { kTime, kSize, kDifference, kFile };

// Opens the window through the command and runs fn inside its own loop; the window is
// closed afterwards if fn left it open. True when fn ran.
bool WithWindow(TForm1& form, const std::function<void(TBackupHistoryDlg&)>& fn) {
    bool ran = false;
    // Queued before the command fires, so it runs once the dialog's modal loop is going, which the
    // checks on activeModalWidget confirm; trigger below returns only after the dialog has closed.
    QTimer::singleShot(0, &form, [&] {
        ran = true;
        EXPECT_TRUE(form.BackupHistoryDlg->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), form.BackupHistoryDlg);
        fn(*form.BackupHistoryDlg);
        if (form.BackupHistoryDlg->isVisible()) form.BackupHistoryDlg->reject();
    });
    QTimer guard;  // never hang a test run
    guard.setSingleShot(true);
    // If fn never closes the dialog, reject ends its modal loop after 60 s instead.
    QObject::connect(&guard, &QTimer::timeout, form.BackupHistoryDlg, &QDialog::reject);
    guard.start(60000);
    form.RestoreBackup->trigger();
    return ran;
}

bool AllCounted(const TBackupHistoryDlg& dlg) {
    // Difference cells show kCounting until the background comparison for that row is done; this
    // polls up to 20 s for every row.
    return QTest::qWaitFor([&] {
        for (int row = 0; row < static_cast<int>(dlg.Entries().size()); ++row)
            if (dlg.CellText(row, kDifference) == T::kCounting) return false;
        return true;
    }, 20000);
}

int RowOf(const TBackupHistoryDlg& dlg, const std::string& name) {
    for (std::size_t i = 0; i < dlg.Entries().size(); ++i)
        if (dlg.Entries()[i].name == name) return static_cast<int>(i);
    // -1 makes Choose return false, so a missing name fails the assertion rather than choosing
    // some row.
    return -1;
}

// Chooses a row and waits until its backup has been read and compared.
bool Choose(TBackupHistoryDlg& dlg, int row) {
    if (row < 0) return false;
    dlg.ListView1->setCurrentItem(dlg.ListView1->topLevelItem(row));
    // ChosenReady turns true once the chosen file has been read and compared; polled up to 20 s.
    return QTest::qWaitFor([&] { return dlg.ChosenReady(); }, 20000);
}

QStringList Rows(const BackupTextView& view) {
    QStringList rows;
    for (int i = 0; i < view.RowCount(); ++i) rows << view.RowText(i);
    return rows;
}

// The memo's bytes with CR LF line ends; typing "kept" reads back as "kept\r\n".
std::string Memo(TForm1& form) { return form.CurrentMemoCopy(); }

class BackupHistoryTest : public ::testing::Test {
protected:
    // Each test gets a fresh form on its own program folder.
    void SetUp() override { form = Start(folder); }
    // One tick of the real backup timer, and the copy it wrote on disk.
    void TickOnce() {
        // Fires within 5 ms; the stop connected in UseTimer limits it to one tick, and
        // WaitForBackup then waits for that tick's file.
        form->AutoBackUpTimer->start(5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->AutoBackUpTimer->isActive(); }, 10000));
        form->WaitForBackup();
    }
    void UseTimer(int type) {
        form->Settings.AutoBackUp = true;
        form->Settings.Interval = 1;
        form->Settings.BackupType = type;
        form->Settings.BackupGeneration = 5;
        form->ApplySettings();
        // Stopped right after the settings are applied, so no tick happens except those TickOnce
        // starts.
        form->AutoBackUpTimer->stop();
        // After the window's own handler: each start gives exactly one tick.
        QObject::connect(form->AutoBackUpTimer, &QTimer::timeout, form->AutoBackUpTimer, &QTimer::stop);
    }
    // The whole text typed anew, "\n" by the Enter key.
    void SetText(const QString& text) {
        // Selecting everything first makes the typing below replace the whole text.
        form->SynEdit1->SelectAllText();
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            // Enter goes between lines only, so "a\nb" is typed as a, Enter, b.
            if (i > 0) PressEnter(*form);
            Type(*form, lines[i]);
        }
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    // Fixed time for the timestamp scheme: 09:05 names the first backup 200412270905.txt, and
    // after 60 s the next is 200412270906.txt.
    QDateTime clock{QDate(2004, 12, 27), QTime(9, 5, 30)};
};

class BackupsOfEachType : public BackupHistoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackupsOfEachType, MadeByTheTimerAreListedAndRestored) {
    // The form reads time from this clock, so timestamp names are known in advance.
    form->Now = [this] { return clock; };
    UseTimer(GetParam());
    SetText("first");
    TickOnce();
    clock = clock.addSecs(60);
    SetText("first\nsecond");
    TickOnce();
    // Typed after the last tick, so the newest backup lacks "third" and row 0 shows one added
    // line.
    SetText("first\nsecond\nthird");

    // Type 0 lists timestamped files newest first, type 1 one .bak rewritten on each tick, and
    // type 2 numbered generations with .b00 newest.
    const std::map<int, std::vector<std::string>> names = {
        {0, {"200412270906.txt", "200412270905.txt"}}, {1, {"output.bak"}}, {2, {"output.b00", "output.b01"}}};
    const std::vector<std::string>& expected = names.at(GetParam());
    const std::string oldest = expected.back();
    // A single .bak holds only the second tick's text.
    const std::string oldestText = expected.size() == 1 ? "first\r\nsecond\r\n" : "first\r\n";
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), T::kTitle);
        std::vector<std::string> listed;
        for (const BackupEntry& e : dlg.Entries()) listed.push_back(e.name);
        EXPECT_EQ(listed, expected);
        ASSERT_TRUE(AllCounted(dlg));
        EXPECT_EQ(dlg.CellText(0, kDifference), T::kAddedLines.arg(1));
        EXPECT_EQ(dlg.CellText(0, kFile), QString::fromStdString(expected[0]));
        if (GetParam() == 0) EXPECT_EQ(dlg.CellText(0, kTime), QStringLiteral("2004/12/27 09:06"));
        EXPECT_EQ(dlg.CellText(0, kSize), T::kSize.arg(15));  // first, second, each with CR LF
        ASSERT_TRUE(Choose(dlg, RowOf(dlg, oldest)));
        // With two backups the oldest has one line and the memo three, so the view gives a hunk
        // header, then " first" unchanged and two "+" lines.
        if (expected.size() == 2)
            EXPECT_EQ(Rows(*dlg.TextView1),
                      (QStringList{QStringLiteral("@@ -1 +1,3 @@　バックアップ 1 行目 ／ 今のメモ 1～3 行目"),
                                   " first", "+second", "+third"}));
        // Button1 restores the chosen backup and closes the window.
        dlg.Button1->click();
        EXPECT_FALSE(dlg.isVisible());
    }));
    EXPECT_EQ(Memo(*form), oldestText);
    // The restore is an edit: the memo is marked modified, the title carries the mark, and undo is
    // enabled.
    EXPECT_TRUE(form->SynEdit1->Modified());
    EXPECT_TRUE(form->windowTitle().endsWith(Form1Text::kModifiedMark));
    ASSERT_TRUE(form->UnDo->isEnabled());
    form->UnDo->trigger();
    EXPECT_EQ(Memo(*form), "first\r\nsecond\r\nthird\r\n");
    // Restoring leaves every listed backup file in place.
    for (const std::string& name : expected) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Types, BackupsOfEachType, ::testing::Values(0, 1, 2));

TEST_F(BackupHistoryTest, RestoreAndUndoGiveTheBytesBackExactly) {
    // NUL, bytes without a character, a lead byte alone before the line end, an NEC
    // duplicate code, half-width kana, a tab.
    static const char kBytes[] = "a\0b\r\n\x80\xA0\xFD\xFF\r\n\x81\r\n\xED\x40\xB1\xDE\tz\r\n";
    // sizeof − 1 drops only the literal's final NUL and keeps the one after 'a'; building from a
    // plain char pointer would stop there.
    const std::string backup(kBytes, sizeof kBytes - 1);
    filetest::Spit(folder / "output.b00", backup);
    SetText("plain");
    const std::string before = Memo(*form);
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(Choose(dlg, 0));
        dlg.Button1->click();
    }));
    EXPECT_EQ(Memo(*form), backup);
    form->UnDo->trigger();
    EXPECT_EQ(Memo(*form), before);
    form->ReDo->trigger();
    EXPECT_EQ(Memo(*form), backup);
    // Closing writes the memo, so the restored bytes also reach the memo file unchanged.
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), backup);
    EXPECT_EQ(filetest::Slurp(folder / "output.b00"), backup);
}

TEST_F(BackupHistoryTest, AMemoOpenedFromItsFileTakesTheBackupsDifferingLinesAndTheSameTextAsAnEdit) {
    filetest::Spit(folder.Memo(), "a\r\nb\r\nc\r\n");
    // Restarting loads the memo from its file, so the form starts unmodified.
    form.reset();
    form = Start(folder);
    filetest::Spit(folder / "output.b00", "a\r\nB\r\nc\r\n");
    filetest::Spit(folder / "output.b01", "a\r\nb\r\nc\r\n");
    auto restore = [&](const std::string& name) {
        return WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
            ASSERT_TRUE(Choose(dlg, RowOf(dlg, name)));
            dlg.Button1->click();
            EXPECT_FALSE(dlg.isVisible());
        });
    };
    ASSERT_TRUE(restore("output.b00"));
    EXPECT_EQ(Memo(*form), "a\r\nB\r\nc\r\n");
    form->UnDo->trigger();
    EXPECT_EQ(Memo(*form), "a\r\nb\r\nc\r\n");
    // Undo after restoring b00 returns to the unmodified state the file was loaded with.
    EXPECT_FALSE(form->SynEdit1->Modified());
    ASSERT_TRUE(restore("output.b01"));  // the text the memo has: still an edit
    EXPECT_EQ(Memo(*form), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(form->SynEdit1->Modified());
    form->UnDo->trigger();
    EXPECT_FALSE(form->SynEdit1->Modified());
}

TEST_F(BackupHistoryTest, ALastLineTypedWithoutItsEndStaysALineOfItsOwn) {
    SetText("abc");  // the editor holds "abc", the memo's form "abc" CR LF
    filetest::Spit(folder / "output.bak", "abc\r\nxyz\r\n");
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(Choose(dlg, 0));
        dlg.Button1->click();
    }));
    // The typed "abc" stays its own line, and the memo becomes exactly the backup's two lines.
    EXPECT_EQ(Memo(*form), "abc\r\nxyz\r\n");
}

TEST_F(BackupHistoryTest, ABackupWrittenByOthersWithOtherLineEndsRestoresAsTheMemoWouldOpenIt) {
    // LF and CR line ends and no final end, written outside the program; the comparison still
    // finds it the same as the typed text.
    filetest::Spit(folder / "output.bak", "one\ntwo\rthree");
    SetText("one\ntwo\nthree");
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(AllCounted(dlg));
        EXPECT_EQ(dlg.CellText(0, kDifference), T::kSame);
        ASSERT_TRUE(Choose(dlg, 0));
        EXPECT_EQ(dlg.TextView1->RowCount(), 0);
        EXPECT_EQ(dlg.TextView1->Note(), T::kNoDifference);
        dlg.RadioButton2->click();  // the whole backup
        EXPECT_EQ(Rows(*dlg.TextView1), (QStringList{"one", "two", "three"}));
        dlg.Button1->click();
    }));
    // The restore gives every line CR LF, including the last one, which had no end in the backup.
    EXPECT_EQ(Memo(*form), "one\r\ntwo\r\nthree\r\n");
}

// Root reads every file whatever its permission bits: the worker that reads them is
// started without the two capabilities that let it.
struct NoReadOverride {
    NoReadOverride() {
        // A process that is not root has no override to drop.
        if (::geteuid() != 0) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 fills two 32-bit data words; both capabilities dropped here are numbered below
        // 32, so they sit in word 0.
        if (::syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct data[2] = {saved[0], saved[1]};
        // Only the effective bits are cleared, and the permitted bits stay, so the destructor can
        // set the saved values back.
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = ::syscall(SYS_capset, &header, data) == 0;
    }
    ~NoReadOverride() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (dropped) ::syscall(SYS_capset, &header, saved);
    }
    __user_cap_data_struct saved[2] = {};
    bool dropped = false;
};

TEST_F(BackupHistoryTest, ABackupDeletedOrMadeUnreadableWhileTheWindowIsOpenIsToldAndRefused) {
    filetest::Spit(folder / "output.b00", "kept\r\n");
    filetest::Spit(folder / "output.b01", "deleted\r\n");
    filetest::Spit(folder / "output.b02", "unreadable\r\n");
    SetText("now");
    NoReadOverride noOverride;
    // Goes on only when unprivileged or once the override is dropped, so the chmod to 0 below can
    // deny the read.
    ASSERT_TRUE(::geteuid() != 0 || noOverride.dropped);
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_EQ(dlg.Entries().size(), 3u);
        ASSERT_TRUE(AllCounted(dlg));
        EXPECT_EQ(dlg.CellText(RowOf(dlg, "output.b00"), kDifference),
                  T::kBoth.arg(T::kRemovedLines.arg(1), T::kAddedLines.arg(1)));
        ASSERT_TRUE(Choose(dlg, RowOf(dlg, "output.b00")));  // the others not read since they were counted
        ASSERT_TRUE(std::filesystem::remove(folder / "output.b01"));
        // Changed only after every row was counted, so the failures show up when those rows are
        // chosen and read again.
        ASSERT_EQ(::chmod((folder / "output.b02").c_str(), 0), 0);

        ASSERT_TRUE(Choose(dlg, RowOf(dlg, "output.b01")));
        const QString path1 = QString::fromStdString(folder / "output.b01");
        EXPECT_EQ(dlg.TextView1->Note(), T::kCannotRead.arg(T::kGone, path1));
        EXPECT_EQ(dlg.CellText(RowOf(dlg, "output.b01"), kDifference), T::kUnreadableCell.arg(T::kGone));
        // The refused restore shows the same text as an error box and leaves the window open.
        dlg.Button1->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, T::kCannotRead.arg(T::kGone, path1));
        EXPECT_EQ(dialogs.messages[0].caption, Form1Text::kCaptionError);
        EXPECT_TRUE(dlg.isVisible());

        ASSERT_TRUE(Choose(dlg, RowOf(dlg, "output.b02")));
        // A file present but unreadable reports kDenied instead of kGone.
        EXPECT_EQ(dlg.CellText(RowOf(dlg, "output.b02"), kDifference), T::kUnreadableCell.arg(T::kDenied));
        dlg.Button1->click();
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_TRUE(dlg.isVisible());

        ASSERT_TRUE(Choose(dlg, RowOf(dlg, "output.b00")));
        // The readable backup still restores after the two refusals.
        dlg.Button1->click();
        EXPECT_FALSE(dlg.isVisible());
    }));
    EXPECT_EQ(Memo(*form), "kept\r\n");
    ::chmod((folder / "output.b02").c_str(), 0644);
}

TEST_F(BackupHistoryTest, ABackupPastTheMemoBoundIsListedAndRefusedAsOpeningItWouldBe) {
    filetest::Spit(folder / "output.bak", "");
    ::truncate((folder / "output.bak").c_str(), static_cast<off_t>(kLargestMemo + 2 * kTypingMargin));
    SetText("kept");
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(AllCounted(dlg));
        EXPECT_EQ(dlg.CellText(0, kDifference), T::kTooLargeCell);
        EXPECT_EQ(dlg.CellText(0, kSize),
                  T::kSize.arg(QLocale(QLocale::Japanese).toString(static_cast<qulonglong>(kLargestMemo + 2 * kTypingMargin))));
        ASSERT_TRUE(Choose(dlg, 0));
        // The limit in the message is LargestMemoFor in bytes shifted right by 20, which gives
        // whole MiB.
        const QString message = Form1Text::kTooLarge.arg(LargestMemoFor(AvailableMemory()) >> 20) +
                                QString::fromStdString(folder / "output.bak");
        EXPECT_EQ(dlg.TextView1->Note(), message);
        dlg.Button1->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, message);
        // Unlike the unreadable case, this box has an empty caption.
        EXPECT_EQ(dialogs.messages[0].caption, QString());
        EXPECT_TRUE(dlg.isVisible());
    }));
    EXPECT_EQ(Memo(*form), "kept\r\n");
}

TEST_F(BackupHistoryTest, ABackupTheEditorRefusesLeavesTheWindowOpenAndTheMemoAsItWas) {
    filetest::Spit(folder / "output.bak", "longer than ten bytes\r\n");
    SetText("kept");
    // "longer than ten bytes" plus CR LF is 23 bytes against a limit of 10, which matches the 23
    // in the expected message.
    form->SynEdit1->MaxTextLength = 10;
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(Choose(dlg, 0));
        dlg.Button1->click();
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, Form1Text::kTextRefused.arg(23).arg(0));
    }));
    EXPECT_EQ(Memo(*form), "kept\r\n");
}

TEST_F(BackupHistoryTest, ATickWhileTheWindowIsOpenAddsTheNewCopyAndKeepsTheChoice) {
    UseTimer(2);
    SetText("one");
    // Type 2: "one" becomes .b00, and the next tick moves it to .b01 and writes "two" as .b00.
    TickOnce();
    SetText("two");
    TickOnce();
    SetText("three");
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_TRUE(Choose(dlg, RowOf(dlg, "output.b01")));  // "one"
        TickOnce();  // .b01 moves on to .b02, "three" comes as .b00
        ASSERT_EQ(dlg.Entries().size(), 3u);
        const int row = dlg.ListView1->currentIndex().row();
        ASSERT_GE(row, 0);
        // The choice follows the file as it is renamed, not the row index.
        EXPECT_EQ(dlg.Entries()[static_cast<std::size_t>(row)].name, "output.b02");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.ChosenReady(); }, 20000));
        // The memo now holds "three", so the chosen backup's "one" shows as removed.
        EXPECT_TRUE(Rows(*dlg.TextView1).contains("-one"));
        ASSERT_TRUE(AllCounted(dlg));
        // The new .b00 was written from the current text, so it is the same as the memo.
        EXPECT_EQ(dlg.CellText(0, kDifference), T::kSame);
    }));
}

TEST_F(BackupHistoryTest, ARecoveryCopyPutAsideIsListedAndRestored) {
    std::string error;
    // A recovery copy left in the form's recovery folder, as if the last session ended before
    // saving.
    ASSERT_TRUE(recovery::WriteCopy(form->Recovery->Folder(), folder.Memo(), "left unwritten\r\n", &error)) << error;
    form.reset();
    dialogs.answers.push_back(Dialogs::Answer::No);  // not now: the copy is put aside
    // The queued No declines the copy, which moves it aside as a Declined entry.
    form = StartShown(folder);                         // asked once the window is shown
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        ASSERT_EQ(dlg.Entries().size(), 1u);
        EXPECT_EQ(dlg.Entries()[0].kind, BackupKind::Declined);
        EXPECT_EQ(dlg.CellText(0, kFile), T::kDeclinedFile);
        ASSERT_TRUE(AllCounted(dlg));
        // "left unwritten" is 14 bytes, plus CR LF gives 16.
        EXPECT_EQ(dlg.CellText(0, kSize), T::kSize.arg(16));
        ASSERT_TRUE(Choose(dlg, 0));
        dlg.Button1->click();
    }));
    EXPECT_EQ(Memo(*form), "left unwritten\r\n");
}

TEST_F(BackupHistoryTest, WithoutBackupsTheWindowSaysSoAndRestoresNothing) {
    ASSERT_TRUE(WithWindow(*form, [&](TBackupHistoryDlg& dlg) {
        EXPECT_TRUE(dlg.Entries().empty());
        EXPECT_EQ(dlg.TextView1->Note(), T::kNoBackups);
        // With nothing listed, the note says so and restoring is disabled; Button2 closes without
        // touching the memo.
        EXPECT_FALSE(dlg.Button1->isEnabled());
        dlg.Button2->click();
        EXPECT_FALSE(dlg.isVisible());
    }));
    EXPECT_FALSE(form->SynEdit1->Modified());
}

}  // namespace
