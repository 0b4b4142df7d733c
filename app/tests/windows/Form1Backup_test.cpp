// Automatic backups made by the timer's tick, with a fixed clock.
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Text.h"
#include "platform/logic/FileIdentity.h"

using namespace formtest;

namespace {

class Form1BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = Start(folder);
        form->Now = [] { return QDateTime(QDate(2004, 12, 27), QTime(9, 5, 30)); };
        Type(*form, "unsaved edit");
    }
    std::set<std::string> Files() {
        std::set<std::string> names = filetest::Listing(folder.Dir());
        names.erase("Quillora.ini");
        names.erase("Addr.dat");
        names.erase("output.txt");
        names.erase("config");
        return names;
    }
    // One tick, and the copy it started on disk.
    void Tick() {
        form->AutoBackUpTimerTimer();
        form->WaitForBackup();
    }
    void UseMemo(const std::string& name) {
        dialogs.ChooseFile(folder / name, 1);
        form->ChangeMemo->trigger();
        Type(*form, "unsaved edit");
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1BackupTest, DateAndTimeNames) {
    form->Settings.BackupType = 0;
    Tick();
    Tick();  // same minute: replaced
    EXPECT_EQ(Files(), std::set<std::string>{"200412270905.txt"});
    EXPECT_EQ(filetest::Slurp(folder / "200412270905.txt"), "unsaved edit\r\n");
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "");  // the memo itself is not touched
    UseMemo("noext");
    Tick();
    EXPECT_TRUE(Files().count("200412270905"));
}

TEST_F(Form1BackupTest, BakNamesWithAndWithoutExtension) {
    form->Settings.BackupType = 1;
    Tick();
    EXPECT_EQ(Files(), std::set<std::string>{"output.bak"});
    form->Settings.Extension = true;
    Tick();
    EXPECT_TRUE(Files().count("output.txt.bak"));
    UseMemo("archive.tar.gz");
    Tick();
    EXPECT_TRUE(Files().count("archive.tar.gz.bak"));
    form->Settings.Extension = false;
    Tick();
    EXPECT_TRUE(Files().count("archive.tar.bak"));
}

TEST_F(Form1BackupTest, GenerationsRotateAndShrink) {
    form->Settings.BackupType = 2;
    form->Settings.BackupGeneration = 10;
    for (int i = 0; i < 10; ++i) {
        Type(*form, std::to_string(i).c_str());
        Tick();
    }
    EXPECT_EQ(Files().size(), 10u);
    std::string newest = filetest::Slurp(folder / "output.b00");
    std::string second = filetest::Slurp(folder / "output.b01");
    form->Settings.BackupGeneration = 3;
    Tick();
    EXPECT_EQ(Files(), (std::set<std::string>{"output.b00", "output.b01", "output.b02"}));
    EXPECT_EQ(filetest::Slurp(folder / "output.b01"), newest);
    EXPECT_EQ(filetest::Slurp(folder / "output.b02"), second);
    UseMemo("archive.tar.gz");
    Tick();
    EXPECT_TRUE(Files().count("archive.tar.b00"));
}

TEST_F(Form1BackupTest, OtherTypesDoNothing) {
    form->Settings.BackupType = 7;
    form->StatusPanels[4]->setText("kept");
    Tick();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(form->StatusPanels[4]->text(), "kept");
}

TEST_F(Form1BackupTest, NoticeDuringTheWriteThenThePreviousText) {
    form->Settings.BackupType = 1;
    form->StatusPanels[4]->setText(QStringLiteral("選択文字数 ： 3"));
    QString during;
    // The panel is painted at once while the copy is written: look at that paint.
    struct Spy : QObject {
        QLabel* label;
        QString* seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && seen->isEmpty()) *seen = label->text();
            return false;
        }
    } spy;
    spy.label = form->StatusPanels[4];
    spy.seen = &during;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->StatusPanels[4]->installEventFilter(&spy);
    form->AutoBackUpTimerTimer();
    EXPECT_EQ(during, QStringLiteral("自動バックアップ中"));
    EXPECT_EQ(form->StatusPanels[4]->text(), QStringLiteral("自動バックアップ中"));
    // The write ends on its own thread; the window hears of it through its event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->StatusPanels[4]->text() != during; }));
    EXPECT_EQ(form->StatusPanels[4]->text(), QStringLiteral("選択文字数 ： 3"));
    EXPECT_EQ(filetest::Slurp(folder / "output.bak"), "unsaved edit\r\n");
}

TEST_F(Form1BackupTest, UnwritableTargetIsReportedOnceAndNothingEnds) {
    form->Settings.BackupType = 1;
    std::filesystem::create_directory(folder / "output.bak");  // a folder where the file goes
    std::filesystem::create_directory(folder / "output.bak/keep");
    Tick();
    Tick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              Form1Text::kCannotWrite + QString::fromStdString(folder / "output.bak"));
    EXPECT_FALSE(form->EndRequested());
    std::filesystem::remove_all(folder / "output.bak");
    Tick();  // succeeds
    std::filesystem::remove(folder / "output.bak");
    std::filesystem::create_directory(folder / "output.bak");
    std::filesystem::create_directory(folder / "output.bak/keep");
    Tick();  // fails again after a success: shown again
    EXPECT_EQ(dialogs.messages.size(), 2u);
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "unsaved edit\r\n");
}

TEST_F(Form1BackupTest, TimerFollowsTheSettings) {
    form->Settings.AutoBackUp = true;
    form->Settings.Interval = 2;
    form->ApplySettings();
    EXPECT_TRUE(form->AutoBackUpTimer->isActive());
    EXPECT_EQ(form->AutoBackUpTimer->interval(), 120000);
    int remaining = form->AutoBackUpTimer->remainingTime();
    QTest::qWait(30);
    form->ApplySettings();  // unchanged: the countdown goes on
    EXPECT_LT(form->AutoBackUpTimer->remainingTime(), remaining);
    form->Settings.Interval = 0;
    form->ApplySettings();
    EXPECT_FALSE(form->AutoBackUpTimer->isActive());  // never fires
    form->Settings.Interval = 1;
    form->Settings.AutoBackUp = false;
    form->ApplySettings();
    EXPECT_FALSE(form->AutoBackUpTimer->isActive());
}

}  // namespace

namespace {

TEST_F(Form1BackupTest, DateNamesInAnUnwritableFolderAreReportedOnce) {
    form->Settings.BackupType = 0;
    // The names of two different minutes, both taken by folders.
    std::filesystem::create_directories(folder / "200412270905.txt/x");
    std::filesystem::create_directories(folder / "200412270906.txt/x");
    Tick();
    form->Now = [] { return QDateTime(QDate(2004, 12, 27), QTime(9, 6, 30)); };
    Tick();
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace

namespace {

// A memo named like its own backup: the tick neither deletes it (a kill then left no
// memo at all) nor moves it away (the next start opened an empty memo).
TEST_F(Form1BackupTest, AMemoWithTheBackupsNameIsNeverTouched) {
    UseMemo("notes.bak");
    form->Settings.BackupType = 1;
    form->Settings.Extension = false;
    const std::optional<FileIdentity> bak = IdentityOf(folder / "notes.bak");
    ASSERT_TRUE(bak);
    Tick();
    EXPECT_EQ(IdentityOf(folder / "notes.bak"), bak) << "deleted and made anew";
    EXPECT_EQ(filetest::Slurp(folder / "notes.bak"), "");  // a backup is no save

    UseMemo("notes.b00");
    form->Settings.BackupType = 2;
    form->Settings.BackupGeneration = 3;
    const std::optional<FileIdentity> b00 = IdentityOf(folder / "notes.b00");
    for (int tick = 0; tick < 4; ++tick) Tick();
    EXPECT_EQ(IdentityOf(folder / "notes.b00"), b00) << "moved or replaced";
    EXPECT_EQ(filetest::Slurp(folder / "notes.b00"), "");
    EXPECT_EQ(Files(), (std::set<std::string>{"notes.bak", "notes.b00", "notes.b01", "notes.b02",
                                              "notes.b03"}));
    EXPECT_EQ(filetest::Slurp(folder / "notes.b01"), "unsaved edit\r\n");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder / "notes.b00"), "unsaved edit\r\n");
}

}  // namespace

namespace {

// The window goes on while the copy is written: the copy holds the text of the tick,
// and what happens in the meantime reaches the panel once the copy is done.
TEST_F(Form1BackupTest, TheCopyHoldsTheTextOfTheTickAndTheWindowGoesOn) {
    form->Settings.BackupType = 1;
    form->AutoBackUpTimerTimer();
    Type(*form, " and more");  // typed while the copy is written
    form->SelectAll->trigger();
    form->UpDateStatusBarUpdate();
    EXPECT_EQ(form->StatusPanels[4]->text(), QStringLiteral("自動バックアップ中"));
    form->WaitForBackup();
    EXPECT_EQ(filetest::Slurp(folder / "output.bak"), "unsaved edit\r\n");
    EXPECT_EQ(form->StatusPanels[4]->text(), QStringLiteral("選択文字数 ： 21"));
    // The next tick copies what the editor holds then.
    Tick();
    EXPECT_EQ(filetest::Slurp(folder / "output.bak"), "unsaved edit and more\r\n");
}

TEST_F(Form1BackupTest, AFailedWriteIsToldWhenItEndsAndClosingWaitsForTheCopy) {
    form->Settings.BackupType = 1;
    std::filesystem::create_directories(folder / "output.bak/keep");
    form->AutoBackUpTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }));
    EXPECT_EQ(dialogs.messages[0].text,
              Form1Text::kCannotWrite + QString::fromStdString(folder / "output.bak"));
    std::filesystem::remove_all(folder / "output.bak");
    form->AutoBackUpTimerTimer();
    ASSERT_TRUE(CloseForm(*form));  // at once, with the copy maybe still being written
    EXPECT_EQ(filetest::Slurp(folder / "output.bak"), "unsaved edit\r\n");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace

namespace {

// The storage of the copy is kept for the next one while copies follow each other, and
// let go when they have stopped for a while.
TEST_F(Form1BackupTest, TheCopysStorageIsLetGoWhenCopiesStop) {
    form->Settings.BackupType = 1;
    form->SnapshotKeepMs = 100;
    const std::string text(5000, 'x');
    form->SynEdit1->SetText(text);
    Tick();
    EXPECT_GE(form->Snapshots.KeptCapacity(), text.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Snapshots.KeptCapacity() < 100; }));
    Type(*form, "!");
    Tick();
    EXPECT_EQ(filetest::Slurp(folder / "output.bak"), "!" + text + "\r\n");
}

}  // namespace
