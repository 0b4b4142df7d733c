// The settings dialog: six pages that edit every setting on a copy, taken back only on OK,
// and the page that creates and deletes the program's shortcuts.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "settings/logic/Settings.h"
#include "settings_dialog/logic/SettingDlgValues.h"
#include "settings_dialog/logic/Shortcuts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class ColorBox;
class SpinField;

class TSettingDlg : public QDialog {
    Q_OBJECT

public:
    // The page indexes of PageControl1.
    enum Page { TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6 };

    // mainWindow: the window whose opacity the opacity slider sets while it moves.
    explicit TSettingDlg(QWidget* mainWindow);

    // Fills the dialog from settings, shows it modally on the given page and, when it is
    // closed with OK, reads it back into settings. Returns whether it was closed with OK;
    // otherwise settings are untouched and the main window's opacity is restored.
    bool Run(::Settings& settings, Page page);

    void FillSettingDlg(const ::Settings& settings);
    void ReadSettingDlg(::Settings& settings);

    bool Accepted = false;

    // ---- handlers --------------------------------------------------------------------
    void OKBtnClick();
    void CancelBtnClick();
    void CheckBox1Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox13Click();
    void CheckBox14Click();
    void CheckBox15Click();
    void actBackupTypeExecute();
    void Button1Click();
    void ListBox1Click();
    void ColorBox1Change(int32_t color);
    void ColorBox2Change(int32_t color);
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void ScrollBar1Change(int position);
    void TabSheet5Show();
    void Button2Click();
    void UpdateBackupControls();
    void UpdateGutterControls();
    void UpdateRightEdgeControls();
    void UpdatePopControls();
    void UpdateSmtpAuthControls();
    void SelectFirstElement();

    // ---- controls (named as the program's documentation names them) ------------------
    QTabWidget* PageControl1 = nullptr;
    std::array<QWidget*, 6> TabSheets{};
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    // page 1
    QCheckBox *CheckBox1, *CheckBox6, *CheckBox7, *CheckBox12, *CheckBox14;
    QRadioButton *RadioButton3, *RadioButton4, *RadioButton5;
    SpinField *UpDown1, *UpDown5, *UpDown9;
    QLabel *Label1, *Label2, *Label3, *Label4, *LabelGenerations;
    QGroupBox* GroupBox1;
    // page 2
    QCheckBox *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox11;
    SpinField *UpDown2, *UpDown3, *UpDown4, *UpDown6;
    QLabel *Label5, *Label6;
    QSlider* ScrollBar1;
    // page 3
    QPushButton* Button1;
    QListWidget* ListBox1;
    ColorBox *ColorBox1, *ColorBox2;
    QCheckBox *CheckBox8, *CheckBox9, *CheckBox10;
    // page 4
    QLineEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit5, *LabeledEdit7,
        *LabeledEdit8;
    SpinField *UpDown7, *UpDown8;
    QComboBox* ComboBox1;
    QCheckBox* CheckBox13;
    QLabel* Label16;
    QRadioButton *RadioButton1, *RadioButton2;
    QComboBox *ComboBox3, *ComboBox4;  // SMTPSecurity, POPSecurity
    QCheckBox* CheckBox15;              // SMTPAuth
    QLineEdit *LabeledEdit10, *LabeledEdit11;  // SMTPUsername, SMTPPassword
    // page 5
    QGroupBox *RadioGroup1, *RadioGroup2;
    std::array<QRadioButton*, 2> RadioGroup1Items{}, RadioGroup2Items{};
    QPushButton* Button2;
    // page 6
    QComboBox* ComboBox2;

    // The font chooser's font; kept from one opening to the next.
    FontChoice FontDialog1;
    // The working copy of the colours and styles of the colour page.
    ElementValues Elements;

    // Where the shortcuts go and what they start: the user's folders as the desktop
    // names them, and this program. Tests point them elsewhere.
    std::function<ShortcutFolders()> ShortcutFoldersNow;
    ShortcutTarget ProgramShortcut;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    QWidget* BuildGeneralPage();
    QWidget* BuildDisplayPage();
    QWidget* BuildFontColorPage();
    QWidget* BuildMailPage();
    QWidget* BuildShortcutPage();
    QWidget* BuildWebSearchPage();
    void ConnectHandlers();
    void BuildServiceList();

    void ShowValues(const SettingDlgValues& values);
    SettingDlgValues TakeValues();
    int SelectedElement() const;
    void StoreStyle(int style, bool on);

    QWidget* mainWindow_;
    QButtonGroup* backupTypes_ = nullptr;

private:
    SettingDlgValues shown_;  // what FillSettingDlg put in the controls
};
