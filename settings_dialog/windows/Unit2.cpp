/*
 * Connects the settings dialog's widgets to a SettingDlgValues snapshot. Run fills the controls
 * from Settings through the logic-layer ::FillSettingDlg and shows the dialog modally. On OK it
 * reads the controls back with TakeValues and ::ReadSettingDlg; otherwise it puts the main
 * window's opacity back. ShowValues and TakeValues find controls by the object names in
 * kCheckBoxes, kSpinFields and kTextFields, so each name needs a matching child. The Update
 * methods enable dependent controls after every fill and on each click of their checkbox.
 */
#include "settings_dialog/windows/Unit2.h"
#include "platform/windows/DialogWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <cmath>

#include "platform/logic/Cp932.h"
#include "settings_dialog/logic/BackupControls.h"
#include "settings_dialog/windows/ColorBox.h"
#include "settings_dialog/windows/SettingDlgText.h"
#include "platform/windows/SpinField.h"
#include "settings_dialog/windows/UserShortcutFolders.h"

namespace {

// Settings hold text as CP932 bytes, which pass through a UTF-8 std::string on the way to and from
// QString.
QString FromSjis(const std::string& bytes) { return QString::fromStdString(cp932::decode(bytes)); }
std::string ToSjis(const QString& text) { return cp932::encodeExternal(text.toStdString()); }

// Bak, KeptExtensionBak and Numbered each have their own text; DateTime and any other value fall
// through to the date-time example.
const QString& ExampleText(BackupExample example) {
    switch (example) {
        case BackupExample::Bak: return SettingDlgText::kExampleBak;
        case BackupExample::KeptExtensionBak: return SettingDlgText::kExampleKeptExtension;
        case BackupExample::Numbered: return SettingDlgText::kExampleNumbered;
        case BackupExample::DateTime: break;
    }
    return SettingDlgText::kExampleDateTime;
}

}  // namespace

TSettingDlg::TSettingDlg(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
    setWindowTitle(SettingDlgText::kCaption);
    // A close box and nothing else on the title bar; the size is fixed.
    UseDialogWindowFlags(this);
    setModal(true);
    BuildPages();
    ConnectHandlers();
    // The default folder lookup is copied in here, and tests may replace it after construction.
    ShortcutFoldersNow = UserShortcutFolders;
    ProgramShortcut =
        ShortcutTargetFor(QCoreApplication::applicationFilePath().toLocal8Bit().toStdString());

    // The Update calls bring enabled states in line with the checkboxes before any settings are
    // filled in.
    PageControl1->setCurrentIndex(TabSheet1);
    UpdateBackupControls();
    UpdateGutterControls();
    UpdateRightEdgeControls();
    UpdatePopControls();
    UpdateSmtpAuthControls();
    SelectFirstElement();
    BuildServiceList();
}

bool TSettingDlg::Run(::Settings& settings, Page page) {
    // Captured before FillSettingDlg, because setting ScrollBar1 there already changes the
    // window's opacity. An opacity of 0.5 gives kOpacityMax / 2, rounded.
    const int opacityWhenOpened =
        static_cast<int>(std::lround(mainWindow_->windowOpacity() * kOpacityMax));
    FillSettingDlg(settings);
    PageControl1->setCurrentIndex(page);
    // Only OKBtnClick sets this, so closing by Cancel, the close box or Escape leaves it false.
    Accepted = false;
    exec();
    if (Accepted) {
        ReadSettingDlg(settings);
    } else {
        // The window was changed live while the slider moved; OpacityAfterCancel picks the level
        // to restore from the stored AlphaBlend and the level at opening.
        int level = OpacityAfterCancel(settings.AlphaBlend, opacityWhenOpened);
        mainWindow_->setWindowOpacity(level / double(kOpacityMax));
    }
    // ShowValues refills the element list on the next Run.
    ListBox1->clear();
    return Accepted;
}

void TSettingDlg::FillSettingDlg(const ::Settings& settings) {
    // The service count comes from ComboBox2, which the constructor built with BuildServiceList.
    // The snapshot is kept in shown_ for ReadSettingDlg.
    shown_ = ::FillSettingDlg(settings, ComboBox2->count());
    ShowValues(shown_);
}

// The logic layer gets both the controls' current values and the snapshot that was filled in.
void TSettingDlg::ReadSettingDlg(::Settings& settings) {
    ::ReadSettingDlg(TakeValues(), settings, &shown_);
}

void TSettingDlg::ShowValues(const SettingDlgValues& v) {
    // findChild searches by object name, so each table entry must name an existing child of the
    // right type.
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i)
        findChild<QCheckBox*>(kCheckBoxes[i].control)->setChecked(v.checkBoxes[i]);
    for (std::size_t i = 0; i < kSpinFields.size(); ++i)
        findChild<SpinField*>(kSpinFields[i].control)->setValue(v.spinFields[i]);
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        findChild<QLineEdit*>(kTextFields[i].control)->setText(FromSjis(v.textFields[i]));
    const std::array<QRadioButton*, 3> types{RadioButton3, RadioButton4, RadioButton5};
    // backupType indexes a three-element array, so it must be 0, 1 or 2.
    types[v.backupType]->setChecked(true);

    ListBox1->clear();
    for (const QString& entry : SettingDlgText::kElements) ListBox1->addItem(entry);
    Elements = v.elements;
    FontDialog1 = v.font;
    ScrollBar1->setValue(v.ScrollBar1);  // moves the main window's opacity with it

    ComboBox1->clear();
    for (const QString& entry : SettingDlgText::kKanaEntries) ComboBox1->addItem(entry);
    ComboBox1->setCurrentIndex(v.ComboBox1);
    (v.RadioButton1 ? RadioButton1 : RadioButton2)->setChecked(true);
    // Runs after Elements is replaced, so page 3 shows values from the new copy.
    SelectFirstElement();
    ComboBox2->setCurrentIndex(v.ComboBox2);
    ComboBox3->setCurrentIndex(v.ComboBox3);
    ComboBox4->setCurrentIndex(v.ComboBox4);

    UpdateBackupControls();
    UpdateGutterControls();
    UpdateRightEdgeControls();
    UpdatePopControls();
    UpdateSmtpAuthControls();
}

SettingDlgValues TSettingDlg::TakeValues() {
    SettingDlgValues v;
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i)
        v.checkBoxes[i] = findChild<QCheckBox*>(kCheckBoxes[i].control)->isChecked();
    for (std::size_t i = 0; i < kSpinFields.size(); ++i) {
        auto* field = findChild<SpinField*>(kSpinFields[i].control);
        // Committing first makes a value that is still being typed count.
        field->Commit();
        v.spinFields[i] = field->value();
    }
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        v.textFields[i] = ToSjis(findChild<QLineEdit*>(kTextFields[i].control)->text());
    // Falls back to 0 when no type button is checked.
    v.backupType = RadioButton3->isChecked()   ? 0
                   : RadioButton4->isChecked() ? 1
                   : RadioButton5->isChecked() ? 2
                                               : 0;
    v.elements = Elements;
    v.font = FontDialog1;
    v.ScrollBar1 = ScrollBar1->value();
    v.ComboBox1 = ComboBox1->currentIndex();
    v.RadioButton1 = RadioButton1->isChecked();
    v.ComboBox2 = ComboBox2->currentIndex();
    v.ComboBox3 = ComboBox3->currentIndex();
    v.ComboBox4 = ComboBox4->currentIndex();
    return v;
}

void TSettingDlg::OKBtnClick() {
    Accepted = true;
    accept();
}

void TSettingDlg::CancelBtnClick() { reject(); }

void TSettingDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (PageControl1->currentIndex() == TabSheet5) TabSheet5Show();
}

// ---- enable rules -------------------------------------------------------------------

void TSettingDlg::CheckBox1Click() { UpdateBackupControls(); }
// Toggling keep-extension only changes the type-dependent enabling and the example, never the
// backup switch itself.
void TSettingDlg::CheckBox14Click() { actBackupTypeExecute(); }
void TSettingDlg::CheckBox3Click() { UpdateGutterControls(); }
void TSettingDlg::CheckBox4Click() { UpdateRightEdgeControls(); }
void TSettingDlg::CheckBox13Click() { UpdatePopControls(); }
void TSettingDlg::CheckBox15Click() { UpdateSmtpAuthControls(); }

void TSettingDlg::UpdateBackupControls() {
    const bool on = CheckBox1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, UpDown1, Label2, RadioButton3,
                                                      RadioButton4, RadioButton5})
        w->setEnabled(on);
    // With backup off, the type-dependent controls are disabled and the example labels hidden,
    // whatever the radio buttons show.
    if (!on) {
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBox14, LabelGenerations, UpDown9,
                                                          Label3, Label4})
            w->setEnabled(false);
        Label3->setVisible(false);
        Label4->setVisible(false);
        return;
    }
    Label3->setVisible(true);
    Label4->setVisible(true);
    Label3->setEnabled(true);
    Label4->setEnabled(true);
    // With backup on, the chosen type decides what else is enabled.
    actBackupTypeExecute();
}

void TSettingDlg::actBackupTypeExecute() {
    // Returns early so that type and keep-extension clicks cannot re-enable controls while backup
    // is off.
    if (!CheckBox1->isChecked()) return;
    // Maps RadioButton3, 4 and 5 to 0, 1 and 2, the same order TakeValues uses.
    const int type = RadioButton4->isChecked() ? 1 : RadioButton5->isChecked() ? 2 : 0;
    BackupControls c = BackupControlsFor(true, type, CheckBox14->isChecked());
    CheckBox14->setEnabled(c.keepExtension);
    LabelGenerations->setEnabled(c.generations);
    UpDown9->setEnabled(c.generations);
    Label4->setText(ExampleText(c.example));
}

void TSettingDlg::UpdateGutterControls() {
    const bool on = CheckBox3->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, UpDown2, CheckBox5}) w->setEnabled(on);
}

void TSettingDlg::UpdateRightEdgeControls() {
    const bool on = CheckBox4->isChecked();
    Label6->setEnabled(on);
    UpDown3->setEnabled(on);
}

namespace {

// The fields and the labels that name them.
void EnableFields(QWidget* dialog, std::initializer_list<QWidget*> fields, bool on) {
    for (QWidget* field : fields) {
        field->setEnabled(on);
        // For each field, every label in the dialog is scanned for one whose buddy is that field.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == field) label->setEnabled(on);
    }
}

}  // namespace

void TSettingDlg::UpdatePopControls() {
    const bool on = CheckBox13->isChecked();
    // "認証方式(&C)" stays as it is; its radio buttons follow the box.
    EnableFields(this, {LabeledEdit5, UpDown8, ComboBox4, LabeledEdit7, LabeledEdit8}, on);
    RadioButton1->setEnabled(on);
    RadioButton2->setEnabled(on);
}

void TSettingDlg::UpdateSmtpAuthControls() {
    EnableFields(this, {LabeledEdit10, LabeledEdit11}, CheckBox15->isChecked());
}

// ---- opacity --------------------------------------------------------------------------

void TSettingDlg::ScrollBar1Change(int position) {
    // Position 0 makes the window fully transparent, and kOpacityMax makes it opaque.
    mainWindow_->setWindowOpacity(position / double(kOpacityMax));
}
