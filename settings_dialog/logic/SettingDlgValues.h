// What the settings dialog's controls hold, as plain values, and how they are filled from
// the settings and read back (FillSettingDlg, ReadSettingDlg).
//
// The window only moves these values into its widgets and out again; every rule about
// which control shows which setting, and what an out-of-range value becomes, lives here.
// The tables below name each control as the window names its widget.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/logic/Settings.h"

// "ＭＳ Ｐゴシック" in Shift_JIS.
inline constexpr char kDialogFontName[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// The font chooser's font: what the settings keep of a font, and nothing else (no style).
// At first the dialog's own font, 12 pixels high.
struct FontChoice {
    int32_t Charset = 128;  // Shift_JIS
    int32_t Height = -12;
    std::string Name = kDialogFontName;  // Shift_JIS bytes
    int32_t Pitch = 0;
    int32_t Size = 9;

    bool operator==(const FontChoice&) const = default;
};

// The working copy of the colour and style settings edited on the font / colour page.
struct ElementValues {
    int32_t Font_Color = 0, BackColor = 0;
    int32_t LineFontColor = 0, LineBackColor = 0;
    bool LineFontBold = false, LineFontItalic = false, LineFontUnderLine = false;
    int32_t URIFontColor = 0, URIBackColor = 0;
    bool URIFontBold = false, URIFontItalic = false, URIFontUnderLine = false;
    int32_t URIVisitedFontColor = 0, URIVisitedBackColor = 0;
    bool URIVisitedFontBold = false, URIVisitedFontItalic = false,
         URIVisitedFontUnderline = false;
    int32_t RightEdgeColor = 0;
    int32_t CursorLineColor = 0;

    bool operator==(const ElementValues&) const = default;
};

struct CheckBoxBinding {
    const char* control;
    bool Settings::*setting;
};

struct SpinFieldBinding {
    const char* control;  // the spin control; its edit box shows the same number
    int32_t Settings::*setting;
    int32_t min, max;
};

struct TextBinding {
    const char* control;
    std::string Settings::*setting;
};

inline constexpr std::array<CheckBoxBinding, 11> kCheckBoxes{{
    {"CheckBox1", &Settings::AutoBackUp},
    {"CheckBox14", &Settings::Extension},
    {"CheckBox3", &Settings::GutterVisible},
    {"CheckBox5", &Settings::ShowLineNumbers},
    {"CheckBox4", &Settings::ShowRightEdge},
    {"CheckBox6", &Settings::AutoIndent},
    {"CheckBox7", &Settings::ColumnSelect},
    {"CheckBox11", &Settings::ThisSideView},
    {"CheckBox12", &Settings::CountMultiByte},
    {"CheckBox13", &Settings::POPbeforeSMTP},
    {"CheckBox15", &Settings::SMTPAuth},
}};

inline constexpr std::array<SpinFieldBinding, 9> kSpinFields{{
    {"UpDown1", &Settings::Interval, 1, 1440},
    {"UpDown9", &Settings::BackupGeneration, 1, 99},
    {"UpDown2", &Settings::GutterWidth, 1, 512},
    {"UpDown3", &Settings::RightEdge, 1, 4096},
    {"UpDown4", &Settings::TabWidth, 1, 1024},
    {"UpDown5", &Settings::UndoBuffer, 1, 32767},
    {"UpDown6", &Settings::ExtraLineSpacing, 0, 255},
    {"UpDown7", &Settings::SMTPPort, 1, 65535},  // a TCP port
    {"UpDown8", &Settings::POPPort, 1, 65535},
}};

inline constexpr std::array<TextBinding, 8> kTextFields{{
    {"LabeledEdit1", &Settings::MailName},
    {"LabeledEdit2", &Settings::MailAddr},
    {"LabeledEdit3", &Settings::Host},
    {"LabeledEdit5", &Settings::POPHost},
    {"LabeledEdit7", &Settings::POPUsername},
    {"LabeledEdit8", &Settings::POPPassword},
    {"LabeledEdit10", &Settings::SMTPUsername},
    {"LabeledEdit11", &Settings::SMTPPassword},
}};

inline constexpr int kKanaEntryCount = 3;
inline constexpr int kSecurityEntryCount = 3;  // none, STARTTLS (STLS), TLS from the start
inline constexpr int kOpacityMax = 255;

// Every control of the dialog that carries a setting, in the order of the tables above.
struct SettingDlgValues {
    std::array<bool, kCheckBoxes.size()> checkBoxes{};
    std::array<int32_t, kSpinFields.size()> spinFields{};
    std::array<std::string, kTextFields.size()> textFields;
    int backupType = 0;  // the checked one of RadioButton3, 4, 5 as 0, 1, 2; -1 for none
    ElementValues elements;
    FontChoice font;
    int ScrollBar1 = kOpacityMax;
    int ComboBox1 = -1;  // kana entry; -1 for no selection
    bool RadioButton1 = true;  // "標準" checked (else "APOP")
    int ComboBox2 = -1;  // web-search service; -1 for no selection
    int ComboBox3 = -1;  // SMTPSecurity entry; -1 for no selection
    int ComboBox4 = -1;  // POPSecurity entry; -1 for no selection

    bool operator==(const SettingDlgValues&) const = default;
};

// Settings to controls. serviceCount: the number of entries of the web-search list.
// A number outside its spin field's range shows as the nearest end of the range; an
// AlphaBlend outside 0..255 likewise; a list index outside its list selects nothing.
SettingDlgValues FillSettingDlg(const Settings& settings, int serviceCount);

// Controls to settings: every control, enabled or not. Settings the dialog has no
// control for are left as they are. With shown (what FillSettingDlg gave the controls),
// a number or list whose control still shows what it was shown keeps its setting as it
// is, even where no control could show that value: OK alone never changes a setting.
void ReadSettingDlg(const SettingDlgValues& values, Settings& settings,
                    const SettingDlgValues* shown = nullptr);

ElementValues ElementValuesOf(const Settings& settings);
void StoreElementValues(const ElementValues& values, Settings& settings);

// The window's opacity on leaving the dialog without OK: the stored AlphaBlend (blending
// on exactly when it is not 255). A stored value outside 0..255 never set the window's
// opacity (see ApplyAlphaBlendRule), so the window gets back the opacity it had when
// the dialog opened. Opacity levels are 0..255.
int OpacityAfterCancel(int32_t alphaBlend, int opacityWhenOpened);
