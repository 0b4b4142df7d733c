// The font / colour page: the font chooser and the colour list of the six elements.
#include <QCheckBox>
#include <QFontInfo>
#include <QListWidget>
#include <cmath>

#include "platform/logic/Cp932.h"
#include "settings_dialog/logic/ColorElements.h"
#include "settings_dialog/windows/ColorBox.h"
#include "settings_dialog/windows/SettingChoosers.h"
#include "settings_dialog/windows/Unit2.h"

namespace {

// Turns a stored choice into a QFont for the chooser: a nonzero height gives the pixel size by its
// absolute value, and a positive point size, set after it, overrides that. With both zero, the
// face keeps Qt's default size.
QFont FontOfChoice(const FontChoice& choice) {
    QFont font(QString::fromStdString(cp932::decode(choice.Name)));
    if (choice.Height != 0) font.setPixelSize(std::abs(choice.Height));
    if (choice.Size > 0) font.setPointSize(choice.Size);  // the size decides
    return font;
}

// What the settings keep of a chosen font: its face, size and pitch. A style chosen
// (bold, italic) is not kept, and the character set stays the chooser's.
FontChoice ChoiceOfFont(const QFont& font, const FontChoice& before, int dpi) {
    FontChoice choice = before;
    choice.Name = cp932::encodeExternal(font.family().toStdString());
    int points = font.pointSize();
    // A font sized in pixels has no point size. At 96 dpi a 16-pixel font gives lround(16 * 72 /
    // 96) = 12 points.
    if (points <= 0) points = static_cast<int>(std::lround(font.pixelSize() * 72.0 / dpi));
    choice.Size = points;
    // The height is stored negative and is worked back from the points at the same dpi, so 12
    // points at 96 dpi gives -16.
    choice.Height = -static_cast<int32_t>(std::lround(points * dpi / 72.0));
    choice.Pitch = QFontInfo(font).fixedPitch() ? 2 : 1;  // fixed, variable
    return choice;
}

}  // namespace

void TSettingDlg::Button1Click() {
    // Nothing changes when the chooser returns no font. The previous choice also supplies every
    // field that ChoiceOfFont leaves alone.
    std::optional<QFont> chosen = SettingChoosers::Current().ChooseFont(this, FontOfChoice(FontDialog1));
    if (chosen) FontDialog1 = ChoiceOfFont(*chosen, FontDialog1, logicalDpiY());
}

int TSettingDlg::SelectedElement() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // The list allows only single selection, so the first selected item is the only one. -1 means
    // nothing is selected.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TSettingDlg::SelectFirstElement() {
    if (ListBox1->count() > 0) {
        const QSignalBlocker quiet(ListBox1);  // ListBox1Click runs once, below
        ListBox1->setCurrentRow(0);
    }
    // Called even when the list is empty, so the choosers and check boxes are reset either way.
    ListBox1Click();
}

void TSettingDlg::ListBox1Click() {
    // Greying and enabling are undone first, so a previous element's state does not carry over to
    // one that has these parts.
    ColorBox1->SetGreyed(false);
    ColorBox2->SetGreyed(false);
    for (QCheckBox* box : {CheckBox8, CheckBox9, CheckBox10}) box->setEnabled(true);
    const int index = SelectedElement();
    if (index < 0) return;  // the list is empty before the first filling
    ElementView view = ViewOfElement(Elements, static_cast<ColorElement>(index));
    if (view.textColor) ColorBox1->SetSelected(*view.textColor);
    else {
        ColorBox1->ShowNothing();
        ColorBox1->SetGreyed(true);
    }
    if (view.backColor) ColorBox2->SetSelected(*view.backColor);
    else {
        ColorBox2->ShowNothing();
        ColorBox2->SetGreyed(true);
    }
    // An element without styles shows a default-constructed ElementStyles, and below, its check
    // boxes are disabled.
    const ElementStyles styles = view.styles.value_or(ElementStyles{});
    CheckBox8->setChecked(styles.bold);
    CheckBox9->setChecked(styles.italic);
    CheckBox10->setChecked(styles.underline);
    for (QCheckBox* box : {CheckBox8, CheckBox9, CheckBox10}) box->setEnabled(view.styles.has_value());
}

void TSettingDlg::ColorBox1Change(int32_t color) {
    // Writes into Elements only while an element is selected. With none selected, the colour
    // change is dropped.
    if (int index = SelectedElement(); index >= 0)
        SetElementTextColor(Elements, static_cast<ColorElement>(index), color);
}

void TSettingDlg::ColorBox2Change(int32_t color) {
    if (int index = SelectedElement(); index >= 0)
        SetElementBackColor(Elements, static_cast<ColorElement>(index), color);
}

void TSettingDlg::StoreStyle(int style, bool on) {
    if (int index = SelectedElement(); index >= 0)
        SetElementStyle(Elements, static_cast<ColorElement>(index), static_cast<ElementStyle>(style), on);
}

// These run on the boxes' clicked signal, which setChecked in ListBox1Click does not emit, so
// showing an element never writes its styles back.
void TSettingDlg::CheckBox8Click() { StoreStyle(static_cast<int>(ElementStyle::Bold), CheckBox8->isChecked()); }
void TSettingDlg::CheckBox9Click() { StoreStyle(static_cast<int>(ElementStyle::Italic), CheckBox9->isChecked()); }
void TSettingDlg::CheckBox10Click() {
    StoreStyle(static_cast<int>(ElementStyle::Underline), CheckBox10->isChecked());
}
