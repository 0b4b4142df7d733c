// Settings files as other tools and hands leave them, and folders the program may not
// create files in: what the user set still applies and every write still lands.
#include <gtest/gtest.h>

#include <climits>

#include "app/tests/windows/FormTestSupport.h"
#include "platform/logic/FileIdentity.h"

using namespace formtest;

namespace {

std::unique_ptr<TForm1> StartWith(const ProgramFolder& folder, const std::string& bytes) {
    filetest::Spit(folder.Ini(), bytes);
    return Start(folder);
}

TEST(Form1SettingsLimits, ByteOrderMarkCostsNoSettingAndIsNotWrittenBack) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "\xEF\xBB\xBF[Quillora]\r\nWindowWidth=700\r\nTabWidth=7\r\n"
                                  "OutFileName=mine.txt\r\nOutFilePath=" + folder.Dir() + "\r\n");
    EXPECT_EQ(form->width(), 700);
    EXPECT_EQ(form->Settings.TabWidth, 7);
    EXPECT_EQ(form->MemoFilePath, folder / "mine.txt");
    ASSERT_TRUE(CloseForm(*form));
    const std::string ini = filetest::Slurp(folder.Ini());
    EXPECT_EQ(ini.rfind("[Quillora]\r\n", 0), 0u);
    EXPECT_NE(ini.find("\r\nTabWidth=7\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nOutFileName=mine.txt\r\n"), std::string::npos);
}

// The timer's period is an int of milliseconds: longer intervals wait the longest it
// takes instead of wrapping around to a negative period that never fires.
TEST(Form1SettingsLimits, LongIntervalsStillRunTheBackupTimer) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "[Quillora]\r\nAutoBackUp=1\r\nInterval=40000\r\n");
    EXPECT_TRUE(form->AutoBackUpTimer->isActive());
    EXPECT_EQ(form->AutoBackUpTimer->interval(), INT_MAX);
    form->Settings.Interval = 35791;
    form->ApplySettings();
    EXPECT_TRUE(form->AutoBackUpTimer->isActive());
    EXPECT_EQ(form->AutoBackUpTimer->interval(), 35791 * 60000);
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_NE(filetest::Slurp(folder.Ini()).find("\r\nInterval=35791\r\n"), std::string::npos);
}

TEST(Form1SettingsLimits, ExtremeFontSizesAreClamped) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "[Quillora]\r\nFont_Height=-2147483648\r\nFont_Size=0\r\n");
    EXPECT_EQ(form->font().pixelSize(), 2184);
    form->Settings.Font_Size = INT_MAX;
    form->ApplySettings();
    EXPECT_EQ(form->font().pointSize(), 1638);
    form->Settings.Font_Height = -13;
    form->Settings.Font_Size = 10;
    form->ApplySettings();
    EXPECT_EQ(form->font().pointSize(), 10);
}

// A program folder the user may not create files in, holding a memo and settings file
// the user may write: both are written in place at closing, nothing is refused.
TEST(Form1SettingsLimits, ClosingInAFolderWithoutCreateRightsWritesInPlace) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "kept text");
    form->Settings.TabWidth = 9;
    const auto memo = IdentityOf(folder.Memo());
    const auto ini = IdentityOf(folder.Ini());
    ASSERT_EQ(::chmod(folder.Dir().c_str(), 0555), 0);
    const bool root = ::geteuid() == 0;
    if (root) ASSERT_TRUE(filetest::SetDacOverride(false));  // root passes the bits otherwise
    const bool closed = CloseForm(*form);
    if (root) filetest::SetDacOverride(true);
    ::chmod(folder.Dir().c_str(), 0755);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "kept text\r\n");
    EXPECT_NE(filetest::Slurp(folder.Ini()).find("\r\nTabWidth=9\r\n"), std::string::npos);
    EXPECT_EQ(IdentityOf(folder.Memo()), memo);
    EXPECT_EQ(IdentityOf(folder.Ini()), ini);
}

}  // namespace
