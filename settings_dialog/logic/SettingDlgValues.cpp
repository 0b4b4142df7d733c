/*
 * Converts between the Settings record and the dialog's plain control values, using the binding
 * tables for check boxes, spin fields and text boxes and hand-written cases for the rest.
 * FillSettingDlg clamps or blanks what no control can show; ReadSettingDlg writes values back and,
 * given what was shown, keeps untouched numbers and list choices exactly as stored.
 * ElementValuesOf and StoreElementValues must copy the same colour fields.
 */
#include "settings_dialog/logic/SettingDlgValues.h"

#include <algorithm>

namespace {

// A valid index passes through; with 3 entries, 3 or -2 both become -1 and select nothing.
int IndexOrNone(int32_t index, int count) { return index >= 0 && index < count ? index : -1; }

// The braced order follows FontChoice's members: Charset, Height, Name, Pitch, Size.
FontChoice FontOf(const Settings& s) {
    return {s.Font_Charset, s.Font_Height, s.Font_Name, s.Font_Pitch, s.Font_Size};
}

void StoreFont(const FontChoice& f, Settings& s) {
    s.Font_Charset = f.Charset;
    s.Font_Height = f.Height;
    s.Font_Name = f.Name;
    s.Font_Pitch = f.Pitch;
    s.Font_Size = f.Size;
}

}  // namespace

ElementValues ElementValuesOf(const Settings& s) {
    ElementValues e;
    e.Font_Color = s.Font_Color;
    e.BackColor = s.BackColor;
    e.LineFontColor = s.LineFontColor;
    e.LineBackColor = s.LineBackColor;
    e.LineFontBold = s.LineFontBold;
    e.LineFontItalic = s.LineFontItalic;
    e.LineFontUnderLine = s.LineFontUnderLine;
    e.URIFontColor = s.URIFontColor;
    e.URIBackColor = s.URIBackColor;
    e.URIFontBold = s.URIFontBold;
    e.URIFontItalic = s.URIFontItalic;
    e.URIFontUnderLine = s.URIFontUnderLine;
    e.URIVisitedFontColor = s.URIVisitedFontColor;
    e.URIVisitedBackColor = s.URIVisitedBackColor;
    e.URIVisitedFontBold = s.URIVisitedFontBold;
    e.URIVisitedFontItalic = s.URIVisitedFontItalic;
    e.URIVisitedFontUnderline = s.URIVisitedFontUnderline;
    e.RightEdgeColor = s.RightEdgeColor;
    e.CursorLineColor = s.CursorLineColor;
    return e;
}

void StoreElementValues(const ElementValues& e, Settings& s) {
    s.Font_Color = e.Font_Color;
    s.BackColor = e.BackColor;
    s.LineFontColor = e.LineFontColor;
    s.LineBackColor = e.LineBackColor;
    s.LineFontBold = e.LineFontBold;
    s.LineFontItalic = e.LineFontItalic;
    s.LineFontUnderLine = e.LineFontUnderLine;
    s.URIFontColor = e.URIFontColor;
    s.URIBackColor = e.URIBackColor;
    s.URIFontBold = e.URIFontBold;
    s.URIFontItalic = e.URIFontItalic;
    s.URIFontUnderLine = e.URIFontUnderLine;
    s.URIVisitedFontColor = e.URIVisitedFontColor;
    s.URIVisitedBackColor = e.URIVisitedBackColor;
    s.URIVisitedFontBold = e.URIVisitedFontBold;
    s.URIVisitedFontItalic = e.URIVisitedFontItalic;
    s.URIVisitedFontUnderline = e.URIVisitedFontUnderline;
    s.RightEdgeColor = e.RightEdgeColor;
    s.CursorLineColor = e.CursorLineColor;
}

SettingDlgValues FillSettingDlg(const Settings& s, int serviceCount) {
    SettingDlgValues v;
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) v.checkBoxes[i] = s.*kCheckBoxes[i].setting;
    // Clamped as 32-bit numbers: cutting a large value to 16 bits first would turn,
    // say, an undo depth of 40000 into the minimum of 1.
    for (std::size_t i = 0; i < kSpinFields.size(); ++i) {
        const SpinFieldBinding& f = kSpinFields[i];
        v.spinFields[i] = std::clamp(s.*f.setting, f.min, f.max);
    }
    for (std::size_t i = 0; i < kTextFields.size(); ++i) v.textFields[i] = s.*kTextFields[i].setting;
    // Only 0, 1 and 2 name a type radio button; any other stored value, say 7, checks the first.
    v.backupType = s.BackupType >= 0 && s.BackupType <= 2 ? s.BackupType : 0;
    v.elements = ElementValuesOf(s);
    v.font = FontOf(s);
    // An AlphaBlend of 300 shows as 255 and -4 as 0.
    v.ScrollBar1 = std::clamp<int32_t>(s.AlphaBlend, 0, kOpacityMax);
    v.ComboBox1 = IndexOrNone(s.KanaConvType, kKanaEntryCount);
    // RadioButton1 is the standard login, so it is checked when APOP is off.
    v.RadioButton1 = !s.APOP;
    v.ComboBox2 = IndexOrNone(s.SelSearchList, serviceCount);
    v.ComboBox3 = IndexOrNone(s.SMTPSecurity, kSecurityEntryCount);
    v.ComboBox4 = IndexOrNone(s.POPSecurity, kSecurityEntryCount);
    return v;
}

void ReadSettingDlg(const SettingDlgValues& v, Settings& s, const SettingDlgValues* shown) {
    // Assigns a control's value unless the control still shows what it was shown.
    auto take = [&](int32_t& setting, int value, int SettingDlgValues::*member) {
        if (!shown || value != shown->*member) setting = value;
    };
    // Check boxes, text fields, font and colours are always written; only numbers and lists take
    // the unchanged test.
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) s.*kCheckBoxes[i].setting = v.checkBoxes[i];
    for (std::size_t i = 0; i < kSpinFields.size(); ++i) {
        const SpinFieldBinding& f = kSpinFields[i];
        // The raw value is compared before clamping: an undo depth of 40000 shows as 32767, and if
        // it still reads 32767 the stored 40000 is kept.
        if (!shown || v.spinFields[i] != shown->spinFields[i])
            s.*f.setting = std::clamp(v.spinFields[i], f.min, f.max);
    }
    for (std::size_t i = 0; i < kTextFields.size(); ++i) s.*kTextFields[i].setting = v.textFields[i];
    // No radio button checked (-1) stores 0, as does any other value outside 0..2.
    if (!shown || v.backupType != shown->backupType)
        s.BackupType = v.backupType >= 0 && v.backupType <= 2 ? v.backupType : 0;
    StoreFont(v.font, s);
    StoreElementValues(v.elements, s);
    // The clamped value meets the shown one, which FillSettingDlg also clamped, so an untouched
    // scroll bar keeps an AlphaBlend of 300.
    take(s.AlphaBlend, std::clamp(v.ScrollBar1, 0, kOpacityMax), &SettingDlgValues::ScrollBar1);
    take(s.KanaConvType, v.ComboBox1, &SettingDlgValues::ComboBox1);
    take(s.SelSearchList, v.ComboBox2, &SettingDlgValues::ComboBox2);
    take(s.SMTPSecurity, v.ComboBox3, &SettingDlgValues::ComboBox3);
    take(s.POPSecurity, v.ComboBox4, &SettingDlgValues::ComboBox4);
    s.APOP = !v.RadioButton1;
}

// For example, a stored 300 with 200 at opening returns 200.
int OpacityAfterCancel(int32_t alphaBlend, int opacityWhenOpened) {
    if (alphaBlend >= 0 && alphaBlend <= kOpacityMax) return alphaBlend;
    return opacityWhenOpened;
}
