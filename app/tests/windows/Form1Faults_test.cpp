// A memo that cannot be written never costs the user the text in the editor.
#include <QClipboard>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>

#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Program.h"
#include "platform/logic/FileIdentity.h"
#include "platform/logic/InstanceLock.h"

using namespace formtest;

namespace {

// The folder seen read-only from now on, while files already open stay writable: the
// state of a memo folder whose medium turned read-only under a running program.
class ReadOnlyView {
public:
    explicit ReadOnlyView(const std::string& folder) : folder_(folder) {
        ok_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (ok_) bound_ = true;
        ok_ = ok_ && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                             nullptr) == 0;
    }
    ~ReadOnlyView() { Lift(); }
    bool ok() const { return ok_; }
    void Lift() {
        if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
        bound_ = false;
    }

private:
    std::string folder_;
    bool ok_ = false;
    bool bound_ = false;
};

TEST(Form1Faults, CloseOnAFullDiskKeepsTheTextAndRetries) {
    std::string why;
    auto disk = filetest::SmallDisk::Mount(256 * 1024, &why);
    if (!disk) GTEST_SKIP() << why;
    ::setenv("XDG_CONFIG_HOME", (*disk / "config").c_str(), 1);
    FakeDialogs dialogs;
    auto form = std::make_unique<TForm1>(disk->path() + "/");
    const std::string memo = *disk / "output.txt";
    Type(*form, QStringLiteral("消えてはならないメモ"));
    disk->Fill();

    EXPECT_FALSE(CloseForm(*form));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, Form1Text::kCannotWrite + QString::fromStdString(memo));
    EXPECT_EQ(filetest::Slurp(memo), "");  // the old file, whole
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("消えてはならないメモ"));
    EXPECT_FALSE(form->EndRequested());

    std::filesystem::remove(*disk / ".filler");
    EXPECT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(memo), Sjis("消えてはならないメモ\r\n"));
}

// The memo's folder turned read-only: no new file can go there, but the memo held open
// can still be written, in place.
TEST(Form1Faults, FolderTurnedReadOnlyStillTakesTheMemoInPlace) {
    ProgramFolder folder;
    std::filesystem::create_directory(folder / "sub");
    const std::string memo = folder / "sub/memo.txt";
    FakeDialogs dialogs;
    auto form = Start(folder);
    dialogs.ChooseFile(memo, 1);
    form->ChangeMemo->trigger();
    ASSERT_EQ(form->MemoFilePath, memo);
    Type(*form, "precious");
    const std::optional<FileIdentity> inode = IdentityOf(memo);
    ASSERT_TRUE(inode);

    ReadOnlyView readOnly(folder / "sub");
    if (!readOnly.ok()) GTEST_SKIP() << "cannot make a read-only view here";
    dialogs.ChooseFile(folder / "other.txt", 1);
    form->ChangeMemo->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(form->MemoFilePath, folder / "other.txt");
    EXPECT_EQ(filetest::Slurp(memo), "precious\r\n");
    EXPECT_EQ(IdentityOf(memo), inode) << "the memo was not written in place";
    EXPECT_FALSE(form->EndRequested());
}

TEST(Form1Faults, MemoThatCannotBeWrittenKeepsTheProgramOnIt) {
    std::string why;
    auto disk = filetest::SmallDisk::Mount(256 * 1024, &why);
    if (!disk) GTEST_SKIP() << why;
    ProgramFolder folder;
    const std::string memo = *disk / "memo.txt";
    FakeDialogs dialogs;
    auto form = Start(folder);
    dialogs.ChooseFile(memo, 1);
    form->ChangeMemo->trigger();
    ASSERT_EQ(form->MemoFilePath, memo);
    Type(*form, "precious");

    disk->Fill();
    dialogs.ChooseFile(folder / "other.txt", 1);
    form->ChangeMemo->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, Form1Text::kCannotWrite + QString::fromStdString(memo));
    EXPECT_EQ(form->MemoFilePath, memo);
    EXPECT_EQ(form->SynEdit1->Text(), "precious");
    EXPECT_FALSE(std::filesystem::exists(folder / "other.txt"));

    EXPECT_FALSE(CloseForm(*form));  // still full: asked again, still open
    EXPECT_EQ(dialogs.messages.size(), 2u);
    std::filesystem::remove(*disk / ".filler");
    EXPECT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(memo), "precious\r\n");
}

}  // namespace

namespace {

TEST(Form1Faults, SettingsFileNotWritableAtClosingKeepsTheWindowOpen) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "memo");
    std::filesystem::remove(folder.Ini());
    std::filesystem::create_directories(folder.Ini() + "/blocked");  // a folder in its place
    EXPECT_FALSE(CloseForm(*form));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("ファイル %1 を作成できません").arg(QString::fromStdString(folder.Ini())));
    EXPECT_EQ(dialogs.messages[0].caption, "Quillora");
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "memo\r\n");  // written before the settings
    std::filesystem::remove_all(folder.Ini());
    EXPECT_TRUE(CloseForm(*form));
    EXPECT_NE(filetest::Slurp(folder.Ini()).find("WindowWidth=640"), std::string::npos);
}

// Marked read-only by its user, the settings file is theirs to keep: closing neither
// writes it nor puts a new file in its place, and says so as for any file it cannot write.
TEST(Form1Faults, SettingsFileMarkedReadOnlyIsNotReplacedAtClosing) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "memo");
    const std::string before = filetest::Slurp(folder.Ini());
    const std::optional<FileIdentity> inode = IdentityOf(folder.Ini());
    ASSERT_EQ(::chmod(folder.Ini().c_str(), 0444), 0);
    EXPECT_FALSE(CloseForm(*form));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("ファイル %1 を作成できません").arg(QString::fromStdString(folder.Ini())));
    EXPECT_EQ(filetest::Slurp(folder.Ini()), before);
    EXPECT_EQ(IdentityOf(folder.Ini()), inode) << "replaced";
    EXPECT_EQ(filetest::ModeOf(folder.Ini()), 0444u);
    ASSERT_EQ(::chmod(folder.Ini().c_str(), 0644), 0);
    EXPECT_TRUE(CloseForm(*form));
}

// Text that would make the memo larger than the program opens is not taken, whichever
// way it comes; the user is told how much was refused, and the memo is untouched.
TEST(Form1Faults, TextBeyondTheMemoBoundIsRefusedWhole) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "0123456789\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    ASSERT_GT(form->SynEdit1->MaxTextLength, 1ll << 20);
    form->SynEdit1->MaxTextLength = 40;
    struct Case {
        const char* way;
        std::function<void()> bring;
        long long bytes;
    } cases[] = {
        {"our own paste", [&] { form->SynEdit1->SetSelTextExternal(std::string(30, 'a')); }, 30},
        {"another program's paste",
         [&] {
             QApplication::clipboard()->setText(QString(30, QChar('b')));
             form->Paste->trigger();
         },
         30},
        {"replace all", [&] { form->SynEdit1->ReplaceRanges({{0, 1}, {1, 1}}, std::string(16, 'c')); }, 32},
        {"typing at the bound",
         [&] {
             form->SynEdit1->MaxTextLength = 12;
             Type(*form, QStringLiteral("漢"));
             form->SynEdit1->MaxTextLength = 40;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        dialogs.messages.clear();
        c.bring();
        EXPECT_EQ(form->SynEdit1->Text(), "0123456789\r\n");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, Form1Text::kTextRefused.arg(c.bytes).arg(0));
        EXPECT_EQ(dialogs.messages[0].caption, Form1Text::kCaptionError);
    }
    // Within the bound, all goes in.
    dialogs.messages.clear();
    form->SynEdit1->SetSelTextExternal(std::string(20, 'a'));
    EXPECT_EQ(form->SynEdit1->TextLength(), 32);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(CloseForm(*form));
}

TEST(Form1Faults, SettingsFileNotCreatableEndsTheStart) {
    std::string why;
    auto readOnly = filetest::ReadOnlyFolder::Make({}, &why);
    if (!readOnly) GTEST_SKIP() << why;
    filetest::TempFolder runtime;
    FakeDialogs dialogs;
    InstanceLock lock(runtime.path());
    bool loopRan = false;
    int code = RunProgram(lock, readOnly->path() + "/", [&] { loopRan = true; });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(loopRan);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ファイル %1 を作成できません")
                                            .arg(QString::fromStdString(readOnly->path() + "/Quillora.ini")));
    EXPECT_EQ(dialogs.messages[0].caption, "Quillora");
}

}  // namespace

namespace {

TEST(Form1Faults, SwitchToALockedMemoEndsAfterWritingTheOldOne) {
    ProgramFolder folder;
    const std::string locked = folder / "locked.txt";
    filetest::Spit(locked, "someone else's\r\n");
    filetest::HolderProcess other([&] {
        int fd = ::open(locked.c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(other.SetupOk());
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "mine");
    dialogs.ChooseFile(locked, 0);
    form->ChangeMemo->trigger();  // exists: asked, OK
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, Form1Text::kCannotOpen + QString::fromStdString(locked));
    EXPECT_TRUE(form->EndRequested());
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "mine\r\n");
    EXPECT_EQ(filetest::Slurp(locked), "someone else's\r\n");
    // The settings already name the memo that could not be opened: the next start tries it.
    EXPECT_NE(filetest::Slurp(folder.Ini()).find("OutFileName=locked.txt"), std::string::npos);
}

}  // namespace
