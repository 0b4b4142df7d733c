// The settings dialog's six pages and its buttons.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings_dialog/windows/ColorBox.h"
#include "settings_dialog/windows/SettingDlgText.h"
#include "platform/windows/SpinField.h"
#include "settings_dialog/windows/Unit2.h"
#include "platform/windows/DialogWindow.h"

namespace T = SettingDlgText;

namespace {

constexpr int kClientWidth = 412, kClientHeight = 377;
constexpr int kOpacitySliderWidth = 200;

// Shows each character of a password as "*".
class PasswordStyle : public QProxyStyle {
public:
    // Answers only the password-character hint, with '*', and leaves every other hint to the base
    // style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// assigned in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* NewCheckBox(const char* name, const QString& caption) {
    return Named(new QCheckBox(caption), name);
}

QRadioButton* NewRadio(const char* name, const QString& caption) {
    return Named(new QRadioButton(caption), name);
}

// Looks the name up in kSpinFields to get its range. A name not in the table yields nullptr and no
// widget.
SpinField* NewSpin(const char* name) {
    for (const SpinFieldBinding& f : kSpinFields)
        if (QLatin1String(f.control) == QLatin1String(name)) {
            auto* spin = Named(new SpinField(f.min, f.max), name);
            // Room for the widest number of the range with its separator.
            spin->setMinimumWidth(spin->fontMetrics().horizontalAdvance(
                                      spin->locale().toString(f.max)) + 40);
            return spin;
        }
    return nullptr;
}

// The buddy receives focus when the caption's mnemonic is used. The object name is set only when
// one is given.
QLabel* LabelFor(const QString& caption, QWidget* buddy, const char* name = nullptr) {
    auto* label = new QLabel(caption);
    label->setBuddy(buddy);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* NewEdit(const char* name) { return Named(new QLineEdit, name); }

// A row: the widgets from the left, the rest of the row empty.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    // The stretch after the widgets keeps them at their natural widths, packed to the left.
    row->addStretch(1);
    return row;
}

}  // namespace

void TSettingDlg::BuildPages() {
    // Set before the pages so that the size hint taken at the end measures them in this font.
    setFont(DialogFont(12));
    PageControl1 = Named(new QTabWidget, "PageControl1");
    PageControl1->setUsesScrollButtons(false);
    // The order of the builders is the tab order. Each page is named TabSheet1 to TabSheet6 by its
    // position and is titled from the same index of T::kPages.
    QWidget* pages[6] = {BuildGeneralPage(),  BuildDisplayPage(), BuildFontColorPage(),
                         BuildMailPage(),     BuildShortcutPage(), BuildWebSearchPage()};
    for (int i = 0; i < 6; ++i) {
        TabSheets[i] = pages[i];
        pages[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(pages[i], T::kPages[i]);
    }

    OKBtn = Named(new QPushButton(T::kOk), "OKBtn");
    CancelBtn = Named(new QPushButton(T::kCancel), "CancelBtn");
    // OK is the default button, and Cancel never becomes one on focus, so Enter presses OK even
    // while Cancel has focus.
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // The client area the dialog was drawn for, larger only where the desktop's fonts
    // need more room; the border is fixed.
    QSize size = sizeHint().expandedTo(QSize(kClientWidth, kClientHeight));
    setFixedSize(size);
}

QWidget* TSettingDlg::BuildGeneralPage() {
    auto* page = new QWidget;
    CheckBox6 = NewCheckBox("CheckBox6", T::kAutoIndent);
    UpDown5 = NewSpin("UpDown5");
    CheckBox7 = NewCheckBox("CheckBox7", T::kColumnSelect);
    CheckBox12 = NewCheckBox("CheckBox12", T::kCountMultiByte);

    GroupBox1 = Named(new QGroupBox(T::kBackupGroup), "GroupBox1");
    CheckBox1 = NewCheckBox("CheckBox1", T::kAutoBackUp);
    RadioButton3 = NewRadio("RadioButton3", T::kTypeDateTime);
    RadioButton4 = NewRadio("RadioButton4", T::kTypeBak);
    CheckBox14 = NewCheckBox("CheckBox14", T::kKeepExtension);
    RadioButton5 = NewRadio("RadioButton5", T::kTypeNumbered);
    UpDown9 = NewSpin("UpDown9");
    LabelGenerations = LabelFor(T::kGenerations, UpDown9, "LabeledEdit9");
    UpDown1 = NewSpin("UpDown1");
    Label1 = LabelFor(T::kInterval, UpDown1, "Label1");
    Label2 = Named(new QLabel(T::kMinutes), "Label2");
    Label3 = Named(new QLabel(T::kExampleLabel), "Label3");
    Label4 = Named(new QLabel(T::kExampleDateTime), "Label4");
    // The button group makes the three backup types one exclusive set.
    backupTypes_ = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) backupTypes_->addButton(r);

    auto* indent = new QGridLayout;
    indent->setContentsMargins(0, 0, 0, 0);
    QLabel* undoLabel = LabelFor(T::kUndoDepth, UpDown5, "Label7");
    indent->addWidget(CheckBox6, 0, 0);
    indent->addWidget(undoLabel, 0, 1, Qt::AlignRight);
    indent->addWidget(UpDown5, 0, 2);
    // Column 0 takes the spare width, which pushes the undo label and its spin field to the right
    // edge.
    indent->setColumnStretch(0, 1);

    auto* backup = new QGridLayout(GroupBox1);
    // Rows 0 to 3 hold the on/off box and the three types, with the extension box beside the
    // second type in row 2.
    backup->addWidget(CheckBox1, 0, 0, 1, 3);
    backup->addWidget(RadioButton3, 1, 0, 1, 3);
    backup->addWidget(RadioButton4, 2, 0);
    backup->addWidget(CheckBox14, 2, 1, 1, 2);
    backup->addWidget(RadioButton5, 3, 0, 1, 3);
    auto* generations = Row({LabelGenerations, UpDown9});
    // The 20-pixel space indents the generations row under the numbered type it belongs to.
    generations->insertSpacing(0, 20);
    backup->addLayout(generations, 4, 0, 1, 3);
    backup->addLayout(Row({Label1, UpDown1, Label2}), 5, 0, 1, 3);
    backup->addLayout(Row({Label3, Label4}), 6, 0, 1, 3);
    // Column 2 takes the spare width so the first two columns stay narrow.
    backup->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(indent);
    layout->addWidget(CheckBox7);
    layout->addWidget(CheckBox12);
    layout->addWidget(GroupBox1);
    layout->addStretch(1);
    return page;
}

QWidget* TSettingDlg::BuildDisplayPage() {
    auto* page = new QWidget;
    UpDown4 = NewSpin("UpDown4");
    UpDown6 = NewSpin("UpDown6");
    auto* groupGutter = Named(new QGroupBox(T::kGutterGroup), "GroupBox2");
    CheckBox3 = NewCheckBox("CheckBox3", T::kGutterVisible);
    UpDown2 = NewSpin("UpDown2");
    Label5 = LabelFor(T::kGutterWidth, UpDown2, "Label5");
    CheckBox5 = NewCheckBox("CheckBox5", T::kLineNumbers);
    auto* groupEdge = Named(new QGroupBox(T::kRightEdgeGroup), "GroupBox3");
    CheckBox4 = NewCheckBox("CheckBox4", T::kShowRightEdge);
    UpDown3 = NewSpin("UpDown3");
    Label6 = LabelFor(T::kRightEdge, UpDown3, "Label6");
    CheckBox11 = NewCheckBox("CheckBox11", T::kOnTop);
    ScrollBar1 = Named(new QSlider(Qt::Horizontal), "ScrollBar1");
    // The slider's position is the opacity value itself, from 0 to kOpacityMax. The two end labels
    // are placed around it below.
    ScrollBar1->setRange(0, kOpacityMax);
    ScrollBar1->setFixedWidth(kOpacitySliderWidth);
    QLabel* opacity = LabelFor(T::kOpacity, ScrollBar1, "Label8");

    auto* gutter = new QVBoxLayout(groupGutter);
    gutter->addWidget(CheckBox3);
    gutter->addLayout(Row({Label5, UpDown2}));
    gutter->addWidget(CheckBox5);
    auto* edge = new QVBoxLayout(groupEdge);
    edge->addWidget(CheckBox4);
    edge->addLayout(Row({Label6, UpDown3}));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(Row({LabelFor(T::kTabWidth, UpDown4, "Label9"), UpDown4,
                           LabelFor(T::kLineSpacing, UpDown6, "Label10"), UpDown6}));
    layout->addWidget(groupGutter);
    layout->addWidget(groupEdge);
    layout->addWidget(CheckBox11);
    layout->addWidget(opacity);
    layout->addLayout(Row({new QLabel(T::kOpacityMin), ScrollBar1, new QLabel(T::kOpacityMax)}));
    layout->addStretch(1);
    return page;
}

QWidget* TSettingDlg::BuildFontColorPage() {
    auto* page = new QWidget;
    Button1 = Named(new QPushButton(T::kFont), "Button1");
    auto* group = Named(new QGroupBox(T::kColorGroup), "GroupBox4");
    ListBox1 = Named(new QListWidget, "ListBox1");
    // Set before the widths are measured, so the fit below uses the list's own font.
    ListBox1->setFont(DialogFont(13));
    // SelectedElement relies on single selection when it takes the first selected item.
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ColorBox1 = Named(new ColorBox(false), "ColorBox1");
    ColorBox2 = Named(new ColorBox(true), "ColorBox2");
    CheckBox8 = NewCheckBox("CheckBox8", T::kBold);
    CheckBox9 = NewCheckBox("CheckBox9", T::kItalic);
    CheckBox10 = NewCheckBox("CheckBox10", T::kUnderline);
    // Wide enough for the longest list entry; the choosers take the rest of the row.
    int widest = 0;
    // Measures every entry of the text table, whether or not the list holds it yet.
    for (const QString& entry : T::kElements)
        widest = std::max(widest, ListBox1->fontMetrics().horizontalAdvance(entry));
    // The list is 24 pixels wider than the widest entry's text. Because this width is fixed, the
    // colour group's spare width goes to the choosers' column.
    ListBox1->setFixedWidth(widest + 24);

    auto* choosers = new QVBoxLayout;
    choosers->addWidget(LabelFor(T::kTextColor, ColorBox1, "Label11"));
    choosers->addWidget(ColorBox1);
    choosers->addWidget(LabelFor(T::kBackColor, ColorBox2, "Label12"));
    choosers->addWidget(ColorBox2);
    choosers->addLayout(Row({CheckBox8, CheckBox9, CheckBox10}));
    choosers->addStretch(1);
    auto* colors = new QHBoxLayout(group);
    colors->addWidget(ListBox1);
    colors->addLayout(choosers, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(Row({Button1}));
    // Stretch factor 1 lets the colour group fill the page below the font button.
    layout->addWidget(group, 1);
    return page;
}

QWidget* TSettingDlg::BuildMailPage() {
    auto* page = new QWidget;
    auto* personal = Named(new QGroupBox(T::kPersonalGroup), "GroupBox5");
    LabeledEdit1 = NewEdit("LabeledEdit1");
    LabeledEdit2 = NewEdit("LabeledEdit2");
    auto* server = Named(new QGroupBox(T::kServerGroup), "GroupBox6");
    LabeledEdit3 = NewEdit("LabeledEdit3");
    UpDown7 = NewSpin("UpDown7");
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    CheckBox13 = NewCheckBox("CheckBox13", T::kPopBeforeSmtp);
    LabeledEdit5 = NewEdit("LabeledEdit5");
    UpDown8 = NewSpin("UpDown8");
    LabeledEdit7 = NewEdit("LabeledEdit7");
    LabeledEdit8 = NewEdit("LabeledEdit8");
    ComboBox3 = Named(new QComboBox, "ComboBox3");
    for (const QString& entry : T::kSmtpSecurityEntries) ComboBox3->addItem(entry);
    CheckBox15 = NewCheckBox("CheckBox15", T::kSmtpAuth);
    LabeledEdit10 = NewEdit("LabeledEdit10");
    LabeledEdit11 = NewEdit("LabeledEdit11");
    ComboBox4 = Named(new QComboBox, "ComboBox4");
    for (const QString& entry : T::kPopSecurityEntries) ComboBox4->addItem(entry);
    // Each password field gets its own style object, parented to the field so that it is destroyed
    // with the field.
    for (QLineEdit* password : {LabeledEdit8, LabeledEdit11}) {
        password->setEchoMode(QLineEdit::Password);
        auto* stars = new PasswordStyle;
        stars->setParent(password);
        password->setStyle(stars);
    }
    RadioButton1 = NewRadio("RadioButton1", T::kAuthStandard);
    RadioButton2 = NewRadio("RadioButton2", T::kAuthApop);
    auto* auth = new QButtonGroup(this);
    auth->addButton(RadioButton1);
    auth->addButton(RadioButton2);
    Label16 = Named(new QLabel(T::kAuthMethod), "Label16");
    // The caption's mnemonic moves focus to the first of the two methods.
    Label16->setBuddy(RadioButton1);

    auto* who = new QGridLayout(personal);
    who->addWidget(LabelFor(T::kMailName, LabeledEdit1), 0, 0);
    who->addWidget(LabeledEdit1, 0, 1);
    who->addWidget(LabelFor(T::kMailAddr, LabeledEdit2), 1, 0);
    who->addWidget(LabeledEdit2, 1, 1);

    // The SMTP server's rows, then the kana choice, then the POP3 server's rows; the
    // protection of each connection right under its server, the SMTP login after it.
    auto* where = new QGridLayout(server);
    // row moves on with the last widget of each line. The SMTP host and port take row 0, its
    // security and CheckBox15 row 1, and its login row 2. The kana choice takes row 3 and
    // CheckBox13 row 4. The POP3 host and port take row 5, its security row 6, its login row 7,
    // and the method radios row 8. The combos sit in a Row so they keep their natural width inside
    // the stretching column.
    int row = 0;
    where->addWidget(LabelFor(T::kSmtpHost, LabeledEdit3, "LabeledEdit3Label"), row, 0);
    where->addWidget(LabeledEdit3, row, 1);
    where->addWidget(LabelFor(T::kSmtpPort, UpDown7, "LabeledEdit4"), row, 2);
    where->addWidget(UpDown7, row++, 3);
    where->addWidget(LabelFor(T::kSmtpSecurity, ComboBox3, "Label18"), row, 0);
    where->addLayout(Row({ComboBox3}), row, 1);
    where->addWidget(CheckBox15, row++, 2, 1, 2);
    where->addWidget(LabelFor(T::kSmtpUser, LabeledEdit10), row, 0);
    where->addWidget(LabeledEdit10, row, 1);
    where->addWidget(LabelFor(T::kSmtpPassword, LabeledEdit11), row, 2);
    where->addWidget(LabeledEdit11, row++, 3);
    where->addWidget(LabelFor(T::kKana, ComboBox1, "Label15"), row, 0);
    where->addWidget(ComboBox1, row++, 1, 1, 3);
    where->addWidget(CheckBox13, row++, 0, 1, 4);
    where->addWidget(LabelFor(T::kPopHost, LabeledEdit5), row, 0);
    where->addWidget(LabeledEdit5, row, 1);
    where->addWidget(LabelFor(T::kPopPort, UpDown8, "LabeledEdit6"), row, 2);
    where->addWidget(UpDown8, row++, 3);
    where->addWidget(LabelFor(T::kPopSecurity, ComboBox4, "Label19"), row, 0);
    where->addLayout(Row({ComboBox4}), row++, 1);
    where->addWidget(LabelFor(T::kUserId, LabeledEdit7), row, 0);
    where->addWidget(LabeledEdit7, row, 1);
    where->addWidget(LabelFor(T::kPassword, LabeledEdit8), row, 2);
    where->addWidget(LabeledEdit8, row++, 3);
    where->addWidget(Label16, row, 0);
    where->addLayout(Row({RadioButton1, RadioButton2}), row, 1, 1, 3);
    where->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(personal);
    layout->addWidget(server);
    layout->addStretch(1);
    return page;
}

QWidget* TSettingDlg::BuildShortcutPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const std::pair<const char*, const QString*> groups[2] = {{"RadioGroup1", &T::kDesktopGroup},
                                                              {"RadioGroup2", &T::kStartMenuGroup}};
    for (int g = 0; g < 2; ++g) {
        auto* group = Named(new QGroupBox(*groups[g].second), groups[g].first);
        // A reference, so the assignment below fills the member array itself.
        auto& items = g == 0 ? RadioGroup1Items : RadioGroup2Items;
        items = {new QRadioButton(T::kCreateShortcut), new QRadioButton(T::kDeleteShortcut)};
        auto* choice = new QButtonGroup(group);
        // Each radio gets stretch 1, which splits the group's width evenly between the two.
        auto* row = new QHBoxLayout(group);  // two columns
        for (int i = 0; i < 2; ++i) {
            items[i]->setObjectName(QStringLiteral("%1Item%2").arg(groups[g].first).arg(i));
            // The id in the group matches the item's index: 0 for create, 1 for delete.
            choice->addButton(items[i], i);
            row->addWidget(items[i], 1);
        }
        // Delete stays checked until the shortcut page is shown and the presence of each shortcut
        // is read.
        items[1]->setChecked(true);
        (g == 0 ? RadioGroup1 : RadioGroup2) = group;
        layout->addWidget(group);
    }
    Button2 = Named(new QPushButton(T::kExecute), "Button2");
    // Not auto-default, so Enter with this button focused still presses OK.
    Button2->setAutoDefault(false);
    auto* button = new QHBoxLayout;
    button->addStretch(1);
    button->addWidget(Button2);
    layout->addLayout(button);
    layout->addStretch(1);
    return page;
}

QWidget* TSettingDlg::BuildWebSearchPage() {
    auto* page = new QWidget;
    ComboBox2 = Named(new QComboBox, "ComboBox2");
    ComboBox2->setMaxVisibleItems(35);  // the whole list at once
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LabelFor(T::kSearchEngine, ComboBox2, "Label17"));
    // Placed in a row so the combo keeps its natural width instead of spanning the page.
    layout->addLayout(Row({ComboBox2}));
    layout->addStretch(1);
    return page;
}

void TSettingDlg::ConnectHandlers() {
    connect(OKBtn, &QPushButton::clicked, this, &TSettingDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSettingDlg::CancelBtnClick);
    // toggled fires on setChecked as well as on clicks, so these handlers also run when the dialog
    // fills in the boxes.
    connect(CheckBox1, &QCheckBox::toggled, this, &TSettingDlg::CheckBox1Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TSettingDlg::CheckBox3Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TSettingDlg::CheckBox4Click);
    connect(CheckBox13, &QCheckBox::toggled, this, &TSettingDlg::CheckBox13Click);
    connect(CheckBox14, &QCheckBox::toggled, this, &TSettingDlg::CheckBox14Click);
    connect(CheckBox15, &QCheckBox::toggled, this, &TSettingDlg::CheckBox15Click);
    for (QRadioButton* r : {RadioButton3, RadioButton4, RadioButton5})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) actBackupTypeExecute();
        });
    connect(Button1, &QPushButton::clicked, this, &TSettingDlg::Button1Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        // A selection that has become empty does not reach ListBox1Click.
        if (SelectedElement() >= 0) ListBox1Click();
    });
    connect(ColorBox1, &ColorBox::Changed, this, &TSettingDlg::ColorBox1Change);
    connect(ColorBox2, &ColorBox::Changed, this, &TSettingDlg::ColorBox2Change);
    connect(CheckBox8, &QCheckBox::clicked, this, &TSettingDlg::CheckBox8Click);
    connect(CheckBox9, &QCheckBox::clicked, this, &TSettingDlg::CheckBox9Click);
    connect(CheckBox10, &QCheckBox::clicked, this, &TSettingDlg::CheckBox10Click);
    // valueChanged also fires on setValue and at each step of a drag, so ScrollBar1Change runs for
    // every step.
    connect(ScrollBar1, &QSlider::valueChanged, this, &TSettingDlg::ScrollBar1Change);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The shortcut check runs only once the dialog is visible, so tab changes made before it
        // is shown skip it.
        if (index == TabSheet5 && isVisible()) TabSheet5Show();
    });
    connect(Button2, &QPushButton::clicked, this, &TSettingDlg::Button2Click);
}
