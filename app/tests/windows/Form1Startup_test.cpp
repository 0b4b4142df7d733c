// Start-up, the settings file on first start, a second instance, a locked memo.
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <sys/file.h>

#include "settings/logic/SettingsFile.h"
#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Program.h"
#include "platform/logic/IniFile.h"
#include "platform/logic/InstanceLock.h"

using namespace formtest;

namespace {

// The non-empty lines of the program's section, in file order.
std::vector<std::string> SectionLines(const std::string& ini) {
    // The text is split on CRLF. Any text after the last CRLF is dropped, and every section header
    // line starting with '[' is skipped.
    std::vector<std::string> lines;
    std::size_t from = 0, cut;
    while ((cut = ini.find("\r\n", from)) != std::string::npos) {
        std::string line = ini.substr(from, cut - from);
        if (!line.empty() && line[0] != '[') lines.push_back(line);
        // The step of 2 moves past the CR and the LF.
        from = cut + 2;
    }
    return lines;
}

TEST(Form1Startup, FirstStartInAnEmptyFolder) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);

    std::string ini = filetest::Slurp(folder.Ini());
    // The file begins directly with the section header, with nothing written before it.
    ASSERT_EQ(ini.rfind("[Quillora]\r\n", 0), 0u);
    std::vector<std::string> lines = SectionLines(ini);
    ASSERT_EQ(lines.size(), 71u);  // the memo keys, then every saved key
    EXPECT_EQ(lines[0], "OutFileName=output.txt");
    // OutFilePath is the folder with its trailing slash, as Dir() returns it.
    EXPECT_EQ(lines[1], "OutFilePath=" + folder.Dir());
    EXPECT_EQ(lines[2], "WindowHeight=480");
    EXPECT_EQ(lines[3], "WindowWidth=640");
    EXPECT_EQ(lines[65], "SelSearchList=0");
    EXPECT_EQ(lines[70], "POPSecurity=0");  // the mail protection keys come after the others
    // The saved keys follow SavedSettingKeys in order from index 2, after the two memo keys. Only
    // the name before '=' is compared.
    for (std::size_t i = 0; i < SavedSettingKeys().size(); ++i)
        EXPECT_EQ(lines[i + 2].substr(0, lines[i + 2].find('=')), SavedSettingKeys()[i].name);

    // The memo is created empty, and at least its owner can read and write it.
    EXPECT_TRUE(filetest::Slurp(folder.Memo()).empty());
    EXPECT_EQ(filetest::ModeOf(folder.Memo()) & 0600, 0600u);
    EXPECT_EQ(form->width(), 640);
    EXPECT_EQ(form->height(), 480);
    EXPECT_EQ(form->windowTitle(), "Quillora - " + QString::fromStdString(folder.Memo()));
    EXPECT_EQ(form->MemoFilePath, folder.Memo());
    // A normal start does not ask the program to end.
    EXPECT_FALSE(form->EndRequested());
    EXPECT_TRUE(dialogs.messages.empty());
    // Address book file created next to the program.
    EXPECT_TRUE(std::filesystem::exists(folder / "Addr.dat"));
}

TEST(Form1Startup, HiddenItemsStayHidden) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    EXPECT_FALSE(form->BackColor->isVisible());
    EXPECT_FALSE(form->aFont->isVisible());
    EXPECT_FALSE(form->menu_Reconvert->isVisible());
    EXPECT_FALSE(form->menu_Reconvert->isEnabled());
    // With no edit made yet, there is nothing to undo or redo.
    EXPECT_FALSE(form->UnDo->isEnabled());
    EXPECT_FALSE(form->ReDo->isEnabled());
}

TEST(Form1Startup, SettingsFromAHandWrittenFile) {
    ProgramFolder folder;
    // Lower-case section and key, a hexadecimal interval, a wrapped-off memo elsewhere.
    filetest::Spit(folder.Ini(),
                   "[quillora]\r\nbackcolor=255\r\nWindowWidth=$300\r\nWindowHeight=0x190\r\n"
                   "WordWrap=0\r\nOutFileName=memo.txt\r\nOutFilePath=" +
                       folder.Dir() + "\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    // The lower-case section and key names are still matched.
    EXPECT_EQ(form->Settings.BackColor, 255);
    // "$300" is read as hexadecimal 0x300 (768), and "0x190" as 0x190 (400).
    EXPECT_EQ(form->width(), 0x300);
    EXPECT_EQ(form->height(), 0x190);
    EXPECT_EQ(form->MemoFilePath, folder / "memo.txt");
    // WordWrap=0 turns wrapping off in the editor and clears the menu check, and with wrapping off
    // both scroll bars are shown.
    EXPECT_FALSE(form->SynEdit1->WordWrap());
    EXPECT_FALSE(form->menu_turnback->isChecked());
    EXPECT_EQ(form->SynEdit1->GetScrollBars(), SynEdit::ScrollBars::Both);
}

// The manual tells users to write the memo's name in the settings file in Shift_JIS;
// the file on disk has the system's (UTF-8) name.
TEST(Form1Startup, MemoNamedInShiftJisInTheSettingsFileIsOpened) {
    ProgramFolder folder;
    const std::string kaimono = "\xE8\xB2\xB7\xE3\x81\x84\xE7\x89\xA9.txt";  // 買い物.txt
    // The file on disk has the UTF-8 name and Shift_JIS content.
    filetest::Spit(folder / kaimono, Sjis("卵\r\n牛乳\r\n"));
    // The settings file names the memo in Shift_JIS bytes.
    filetest::Spit(folder.Ini(), "[Quillora]\r\nOutFileName=" + Sjis("買い物.txt") +
                                     "\r\nOutFilePath=" + folder.Dir() + "\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    // The Shift_JIS name is resolved to the UTF-8 path that exists on disk.
    EXPECT_EQ(form->MemoFilePath, folder / kaimono);
    // Text() gives the memo's bytes as they are in the file, so Shift_JIS is compared.
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("卵\r\n牛乳\r\n"));
    EXPECT_EQ(form->windowTitle(), QString::fromStdString("Quillora - " + folder / kaimono));
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(CloseForm(*form));
    // Written back the way the user wrote it; the history holds it in Shift_JIS too.
    IniFile ini = IniFile::Parse(filetest::Slurp(folder.Ini()));
    EXPECT_EQ(ini.Value(kSettingsSection, "OutFileName"), Sjis("買い物.txt"));
    // The history entry is the folder followed by the Shift_JIS name, with no separator added,
    // since Dir() ends in '/'.
    EXPECT_EQ(ini.Value(kSettingsSection, "FileHistory1"), folder.Dir() + Sjis("買い物.txt"));
}

TEST(Form1Startup, WrapToggleTwiceReturnsToTheFirstState) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    // By default wrapping is on, with only the vertical scroll bar.
    ASSERT_TRUE(form->Settings.WordWrap);
    EXPECT_TRUE(form->SynEdit1->WordWrap());
    EXPECT_TRUE(form->menu_turnback->isChecked());
    EXPECT_EQ(form->SynEdit1->GetScrollBars(), SynEdit::ScrollBars::Vertical);
    // Each trigger flips the setting, the editor and the menu check together.
    form->TurnBack->trigger();
    EXPECT_FALSE(form->Settings.WordWrap);
    EXPECT_FALSE(form->SynEdit1->WordWrap());
    EXPECT_FALSE(form->menu_turnback->isChecked());
    form->TurnBack->trigger();
    EXPECT_TRUE(form->Settings.WordWrap);
    EXPECT_TRUE(form->SynEdit1->WordWrap());
    ASSERT_TRUE(CloseForm(*form));
    // After two toggles, the value saved at closing is the starting value, 1.
    EXPECT_NE(filetest::Slurp(folder.Ini()).find("\r\nWordWrap=1\r\n"), std::string::npos);
}

TEST(Form1Startup, SecondInstanceIsRefused) {
    ProgramFolder folder;
    // The lock file is kept in a runtime folder of its own, apart from the program folder.
    filetest::TempFolder runtime;
    FakeDialogs dialogs;
    // The first instance: another process holding the per-user lock.
    std::string lockPath = runtime / "Quillora.lock";
    // Another process creates the lock file and holds an exclusive non-blocking flock on it, as a
    // running first instance would. SetupOk reports whether both open and flock succeeded.
    filetest::HolderProcess first([&] {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(first.SetupOk());
    InstanceLock lock(runtime.path());
    bool loopRan = false;
    // The third argument is what RunProgram runs as its loop. loopRan shows whether it was
    // reached.
    int code = RunProgram(lock, folder.Dir(), [&] { loopRan = true; });
    // The refusal returns exit code 1 before any loop runs and shows one error box.
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(loopRan);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("二重起動は許可されていません"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    // The first instance's folder is untouched: no settings, no memo.
    EXPECT_FALSE(std::filesystem::exists(folder.Ini()));
    EXPECT_FALSE(std::filesystem::exists(folder.Memo()));
}

TEST(Form1Startup, FirstInstanceRunsAndReleasesTheLock) {
    ProgramFolder folder;
    filetest::TempFolder runtime;
    FakeDialogs dialogs;
    InstanceLock lock(runtime.path());
    bool loopRan = false;
    int code = RunProgram(lock, folder.Dir(), [&] {
        loopRan = true;
        // While the loop runs, the lock is held, so no other process can take it.
        EXPECT_FALSE(filetest::OtherProcessCanLock(runtime / "Quillora.lock"));
        // Closing every main window lets RunProgram return.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TForm1*>(w)) form->close();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loopRan);
    // Once RunProgram has returned, the lock is free again.
    EXPECT_TRUE(filetest::OtherProcessCanLock(runtime / "Quillora.lock"));
}

TEST(Form1Startup, MemoLockedByAnotherProcessEndsWithoutWriting) {
    ProgramFolder folder;
    {
        FakeDialogs dialogs;
        auto form = Start(folder);  // first start: settings and memo exist now
        ASSERT_TRUE(CloseForm(*form));
    }
    const std::string memo = Sjis("他のプログラムが使用中\r\n");
    // The memo is replaced with Shift_JIS text, and the settings file is read beforehand for
    // comparison.
    filetest::Spit(folder.Memo(), memo);
    const std::string iniBefore = filetest::Slurp(folder.Ini());
    const std::string memoPath = folder.Memo();
    // Another process opens the memo read-only and holds an exclusive flock on it.
    filetest::HolderProcess other([&] {
        int fd = ::open(memoPath.c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(other.SetupOk());

    FakeDialogs dialogs;
    auto form = Start(folder);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message is kCannotOpen followed by the memo's path, with an empty caption.
    EXPECT_EQ(dialogs.messages[0].text, Form1Text::kCannotOpen + QString::fromStdString(memoPath));
    EXPECT_TRUE(dialogs.messages[0].caption.isEmpty());
    // The program asks to end, yet closing still succeeds.
    EXPECT_TRUE(form->EndRequested());
    EXPECT_TRUE(CloseForm(*form));
    other.Kill();
    // Both files are unchanged byte for byte, so closing wrote neither.
    EXPECT_EQ(filetest::Slurp(folder.Memo()), memo);
    EXPECT_EQ(filetest::Slurp(folder.Ini()), iniBefore);
}

// A memo larger than the program takes (a sparse file: no disk space used) is refused
// at once with a message that says why, like a memo that cannot be opened, and never
// written over.
TEST(Form1Startup, MemosTooLargeAreRefusedAndKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        QString text;
    };
    // There is only one case. truncate extends the memo to 1 << 30 bytes (1 GiB) without writing
    // data. The expected text puts in the largest memo size shifted right by 20, so bytes become
    // whole mebibytes.
    const Case cases[] = {
        {"too large",
         [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 1ll << 30), 0); },
         Form1Text::kTooLarge.arg(LargestMemoFor(AvailableMemory()) >> 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        {
            FakeDialogs dialogs;
            auto form = Start(folder);
            ASSERT_TRUE(CloseForm(*form));
        }
        c.make(folder.Memo());
        // Size and modification time are taken before the second start, to show the file is left
        // untouched.
        struct stat before {}, after {};
        ASSERT_EQ(::stat(folder.Memo().c_str(), &before), 0);
        FakeDialogs dialogs;
        auto form = Start(folder);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The text is the case's message followed by the memo's path.
        EXPECT_EQ(dialogs.messages[0].text, c.text + QString::fromStdString(folder.Memo()));
        EXPECT_TRUE(form->EndRequested());
        EXPECT_TRUE(CloseForm(*form));
        ASSERT_EQ(::stat(folder.Memo().c_str(), &after), 0);  // neither read whole nor written
        EXPECT_EQ(after.st_size, before.st_size);
        // A modification time unchanged to the nanosecond shows nothing was written to the memo.
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
}

// Pasted onto a long line, the text makes a line longer than any a memo had: written at
// closing, the memo opens again whole at the next start.
TEST(Form1Startup, AMemoWithALongLineTheProgramWroteOpensAgain) {
    ProgramFolder folder;
    // A 204800-byte line of 'x' stands between "first\r\n" (7 bytes) and "last".
    filetest::Spit(folder.Memo(), "first\r\n" + std::string(200 * 1024, 'x') + "\r\nlast\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    // Offset 7 + 102400 lands in the middle of the long line.
    form->SynEdit1->SetSelStart(7 + 100 * 1024);
    const std::string pasted(120000, 'p');
    form->SynEdit1->SetSelTextExternal(pasted);
    ASSERT_TRUE(CloseForm(*form));
    std::string expected = "first\r\n" + std::string(200 * 1024, 'x') + "\r\nlast\r\n";
    expected.insert(7 + 100 * 1024, pasted);
    ASSERT_EQ(filetest::Slurp(folder.Memo()), expected);
    // The second start reads the file just written. Reassigning form destroys the window that was
    // closed above.
    form = Start(folder);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form->EndRequested());
    EXPECT_EQ(form->SynEdit1->Text(), expected);
    ASSERT_TRUE(CloseForm(*form));
}

}  // namespace

namespace {

TEST(Form1Startup, EndRequestStopsTheRunningLoopWithoutWriting) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "not written");
    QEventLoop loop;
    // RequestEnd is called on the first turn of the running loop.
    QTimer::singleShot(0, form.get(), [&] { form->RequestEnd(); });
    // This is a fallback: without it, a loop the request failed to stop would run forever.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    // Ending in under 4 s shows the request stopped the loop, not the 5 s fallback.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(form->EndRequested());
    EXPECT_TRUE(CloseForm(*form));
    // The typed text was never saved, so the memo is still empty.
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "");
    RunIdle();  // later loops still run
}

}  // namespace
