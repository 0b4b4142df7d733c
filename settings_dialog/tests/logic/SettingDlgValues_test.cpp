// Filling the settings dialog from the settings and reading it back.
#include <gtest/gtest.h>

#include <functional>

#include "settings_dialog/logic/SettingDlgValues.h"

namespace {

constexpr int kServices = 35;

// Every setting the dialog edits, moved off its default and inside the dialog's ranges.
Settings OffDefaults() {
    Settings s;
    s.AutoBackUp = true;
    s.Interval = 1440;
    s.Extension = true;
    s.BackupType = 2;
    s.BackupGeneration = 99;
    s.GutterVisible = false;
    s.GutterWidth = 512;
    s.ShowLineNumbers = true;
    s.ShowRightEdge = false;
    s.RightEdge = 4096;
    s.AutoIndent = false;
    s.ColumnSelect = true;
    s.TabWidth = 1;
    s.UndoBuffer = 32767;
    s.Font_Color = 0x00123456;  // a colour no list entry names
    s.BackColor = static_cast<int32_t>(0x80000019u);  // system colour 25, not listed either
    s.Font_Charset = 1;
    s.Font_Height = -20;
    s.Font_Name = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // "ＭＳ 明朝"
    s.Font_Pitch = 1;
    s.Font_Size = 15;
    s.LineFontColor = kColorNone;  // "none" where the text chooser has no such entry
    s.LineBackColor = 0x00ABCDEF;
    s.LineFontBold = s.LineFontItalic = s.LineFontUnderLine = true;
    s.URIFontColor = 0;
    s.URIBackColor = 0x00FFFFFF;
    s.URIFontBold = s.URIFontItalic = true;
    s.URIFontUnderLine = false;
    s.RightEdgeColor = static_cast<int32_t>(0x80000000u);
    s.ThisSideView = true;
    s.CursorLineColor = 0x00C0DCC0;
    s.AlphaBlend = 0;
    s.ExtraLineSpacing = 255;
    s.MailName = "\x8e\x52\x93\x63 \x91\xbe\x98\x59";  // Shift_JIS name
    s.MailAddr = "taro@example.jp";
    s.Host = "smtp.example.jp";
    s.SMTPPort = 65535;  // the top of a TCP port, above what a 16-bit field holds
    s.CountMultiByte = false;
    s.KanaConvType = -1;  // what an earlier OK with no entry chosen stores
    s.POPPort = 32767;
    s.POPbeforeSMTP = true;
    s.POPHost = "pop.example.jp";
    s.POPUsername = "taro";
    s.POPPassword = "p@ss \x82\xa0\xfd";  // with a byte Shift_JIS leaves undefined
    s.APOP = true;
    s.URIVisitedFontColor = static_cast<int32_t>(0x8000001Eu);
    s.URIVisitedBackColor = 0x00010203;
    s.URIVisitedFontBold = s.URIVisitedFontItalic = true;
    s.URIVisitedFontUnderline = false;
    s.SelSearchList = -1;  // no service chosen
    s.SMTPSecurity = 2;
    s.SMTPAuth = true;
    s.SMTPUsername = "\x8e\x52\x93\x63@example.jp";
    s.SMTPPassword = "smtp \x82\xa0\xfd";
    s.POPSecurity = -1;  // what an earlier OK with no entry chosen stores
    return s;
}

struct RoundTrip {
    const char* name;
    std::function<Settings()> make;
};

class SettingDlgRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SettingDlgRoundTrip, OkWithoutAChangeKeepsEverySetting) {
    const Settings stored = GetParam().make();
    Settings read = stored;
    const SettingDlgValues shown = FillSettingDlg(stored, kServices);
    ReadSettingDlg(shown, read, &shown);
    EXPECT_EQ(read, stored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingDlgRoundTrip,
    ::testing::Values(
        RoundTrip{"Defaults", [] { return Settings{}; }},
        RoundTrip{"OffDefaults", OffDefaults},
        RoundTrip{"LowEnds",
                  [] {
                      Settings s;
                      for (const SpinFieldBinding& f : kSpinFields) s.*f.setting = f.min;
                      s.BackupType = 1;
                      s.KanaConvType = 2;
                      s.SelSearchList = 34;
                      s.AlphaBlend = 254;
                      s.POPPassword = "";  // also what a password this user cannot open reads as
                      s.SMTPSecurity = 1;
                      s.POPSecurity = 2;
                      return s;
                  }},
        // Values the settings file may hold and no control can show: ports above 32767,
        // and numbers and list entries outside their control's range.
        RoundTrip{"BeyondTheControls",
                  [] {
                      Settings s;
                      s.SMTPPort = 42511;
                      s.POPPort = 65535;
                      s.Interval = 5000;
                      s.UndoBuffer = 40000;
                      s.ExtraLineSpacing = -3;
                      s.AlphaBlend = 300;
                      s.KanaConvType = 5;
                      s.SelSearchList = 35;
                      s.SMTPSecurity = 3;
                      s.BackupType = 7;
                      return s;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingDlgValues, SettingsWithoutControlsAreNotTouched) {
    Settings shown = OffDefaults();
    Settings target;
    target.Version = 1.17;
    target.AddrFile = "/home/taro/Addr.dat";
    target.WordWrap = false;
    target.FileHistory = {"/a.txt", "/b.txt", "", "", ""};
    ReadSettingDlg(FillSettingDlg(shown, kServices), target);
    EXPECT_EQ(target.Version, 1.17);
    EXPECT_EQ(target.AddrFile, "/home/taro/Addr.dat");
    EXPECT_FALSE(target.WordWrap);
    EXPECT_EQ(target.FileHistory[1], "/b.txt");
    // and everything else came from the dialog
    target.Version = shown.Version;
    target.AddrFile = shown.AddrFile;
    target.WordWrap = shown.WordWrap;
    target.FileHistory = shown.FileHistory;
    EXPECT_EQ(target, shown);
}

// What OK stores for values no control can show.
struct Stored {
    const char* name;
    std::function<void(Settings&)> set;
    std::function<int32_t(const Settings&)> get;
    int32_t expected;
};

class SettingDlgOutOfRange : public ::testing::TestWithParam<Stored> {};

// Without what the dialog showed (no control touched is known), every value is one a
// control can hold.
TEST_P(SettingDlgOutOfRange, OkStoresAValueTheControlCanHold) {
    Settings s;
    GetParam().set(s);
    ReadSettingDlg(FillSettingDlg(s, kServices), s);
    EXPECT_EQ(GetParam().get(s), GetParam().expected);
}

#define FIELD(f) [](const Settings& s) { return static_cast<int32_t>(s.f); }
#define SET(f, v) [](Settings& s) { s.f = v; }

INSTANTIATE_TEST_SUITE_P(
    Values, SettingDlgOutOfRange,
    ::testing::Values(
        Stored{"KanaConvType5", SET(KanaConvType, 5), FIELD(KanaConvType), -1},
        Stored{"KanaConvType3", SET(KanaConvType, 3), FIELD(KanaConvType), -1},
        Stored{"SelSearchList35", SET(SelSearchList, 35), FIELD(SelSearchList), -1},
        Stored{"AlphaBlend300", SET(AlphaBlend, 300), FIELD(AlphaBlend), 255},
        Stored{"AlphaBlendNegative", SET(AlphaBlend, -5), FIELD(AlphaBlend), 0},
        Stored{"Interval5000", SET(Interval, 5000), FIELD(Interval), 1440},
        Stored{"Interval0", SET(Interval, 0), FIELD(Interval), 1},
        // Whole 32-bit numbers are limited, not first cut to 16 bits (40000 would wrap
        // to a negative number and so become the minimum).
        Stored{"UndoBuffer40000", SET(UndoBuffer, 40000), FIELD(UndoBuffer), 32767},
        Stored{"UndoBuffer65537", SET(UndoBuffer, 65537), FIELD(UndoBuffer), 32767},
        Stored{"SMTPPort65536", SET(SMTPPort, 65536), FIELD(SMTPPort), 65535},
        Stored{"POPPort0", SET(POPPort, 0), FIELD(POPPort), 1},
        Stored{"ExtraLineSpacingNegative", SET(ExtraLineSpacing, -3), FIELD(ExtraLineSpacing), 0},
        Stored{"BackupType7", SET(BackupType, 7), FIELD(BackupType), 0},
        Stored{"BackupTypeNegative", SET(BackupType, -1), FIELD(BackupType), 0},
        Stored{"SMTPSecurity3", SET(SMTPSecurity, 3), FIELD(SMTPSecurity), -1},
        Stored{"POPSecurityNegative", SET(POPSecurity, -2), FIELD(POPSecurity), -1}),
    [](const auto& info) { return std::string(info.param.name); });

#undef FIELD
#undef SET

TEST(SettingDlgValues, AListIndexOutsideItsListSelectsNothing) {
    Settings s;
    s.KanaConvType = 5;
    s.SelSearchList = 40;
    SettingDlgValues v = FillSettingDlg(s, kServices);
    EXPECT_EQ(v.ComboBox1, -1);
    EXPECT_EQ(v.ComboBox2, -1);
    s.KanaConvType = 2;
    s.SelSearchList = 34;
    v = FillSettingDlg(s, kServices);
    EXPECT_EQ(v.ComboBox1, 2);
    EXPECT_EQ(v.ComboBox2, 34);
    // A list shorter than the stored index cannot show it either.
    EXPECT_EQ(FillSettingDlg(s, 10).ComboBox2, -1);
}

TEST(SettingDlgValues, ChangedControlsReachTheirSettings) {
    Settings s;
    s.SMTPPort = 42511;
    s.Interval = 5000;
    const SettingDlgValues shown = FillSettingDlg(s, kServices);
    SettingDlgValues v = shown;
    v.spinFields[7] = 587;  // the SMTP port, typed anew
    v.spinFields[0] = 30;   // the backup interval
    v.backupType = 1;
    v.ScrollBar1 = 128;
    v.ComboBox1 = 0;
    v.ComboBox2 = 7;
    v.RadioButton1 = false;
    v.font.Name = "IPAGothic";
    v.font.Size = 12;
    v.elements.URIFontColor = 0x0000FF;
    v.ComboBox3 = 1;
    v.ComboBox4 = 2;
    ReadSettingDlg(v, s, &shown);
    EXPECT_EQ(s.SMTPPort, 587);
    EXPECT_EQ(s.Interval, 30);
    EXPECT_EQ(s.SMTPSecurity, 1);
    EXPECT_EQ(s.POPSecurity, 2);
    EXPECT_EQ(s.BackupType, 1);
    EXPECT_EQ(s.AlphaBlend, 128);
    EXPECT_EQ(s.KanaConvType, 0);
    EXPECT_EQ(s.SelSearchList, 7);
    EXPECT_TRUE(s.APOP);
    EXPECT_EQ(s.Font_Name, "IPAGothic");
    EXPECT_EQ(s.Font_Size, 12);
    EXPECT_EQ(s.URIFontColor, 0x0000FF);
}

struct CancelCase {
    int32_t alphaBlend;
    int opacityWhenOpened;
    int expected;
};

TEST(SettingDlgValues, OpacityAfterCancel) {
    const CancelCase cases[] = {
        {255, 255, 255}, {128, 255, 128}, {0, 90, 0},
        // A stored value outside 0..255 never set the window's opacity: it gets back
        // what it had rather than the value's low 8 bits (300 would be 44, nearly gone).
        {300, 255, 255}, {300, 200, 200}, {-1, 180, 180}};
    for (const CancelCase& c : cases)
        EXPECT_EQ(OpacityAfterCancel(c.alphaBlend, c.opacityWhenOpened), c.expected)
            << c.alphaBlend << " " << c.opacityWhenOpened;
}

}  // namespace
