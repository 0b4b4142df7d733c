/*
 * Builds the page setup dialog: six spin fields in millimetres for the four margins, the header
 * and the footer, a line-number check box and a font button. Load fills the fields from
 * printing::TMargins and forgets any earlier font choice. After OK, Store writes the fields back
 * and LineNumbers reads the check box. The font button opens the font chooser starting from the
 * editor font and keeps a result only when one is chosen.
 */
#include "printing/windows/Unit6.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/windows/SpinField.h"
#include "printing/windows/PrintDialogs.h"
#include "platform/windows/DialogWindow.h"

namespace {

// The captions follow the same order as the value arrays in Load and Store: top, bottom, left,
// right, header, footer.
const char* const kFieldCaptions[6] = {"余白/上(&T)", "下(&B)", "左(&L)", "右(&R)", "ヘッダ(&H)", "フッタ(&F)"};

}  // namespace

TPageSettingDlg::TPageSettingDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ページ設定"));
    setFont(DialogFont());
    SetCloseBoxOnly(*this);
    setModal(true);

    Button1 = new QPushButton(QStringLiteral("フォント(&F)"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("行番号を印刷(&N)"), this);
    Button3 = new QPushButton(QStringLiteral("OK"), this);
    Button4 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button3->setDefault(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->addWidget(Button1, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(CheckBox1, 0, 3, 1, 2, Qt::AlignRight);
    // The empty column keeps the two groups at least 24 pixels apart.
    grid->setColumnMinimumWidth(2, 24);
    for (int i = 0; i < 6; ++i) {
        UpDown[i] = new SpinField(0, 100, this);
        UpDown[i]->setObjectName(QStringLiteral("LabeledEdit%1").arg(i + 1));
        UpDown[i]->setMinimumWidth(64);
        LabeledEdit[i] = new QLabel(QString::fromUtf8(kFieldCaptions[i]), this);
        LabeledEdit[i]->setBuddy(UpDown[i]);
        // Top, bottom, left and right on the left; header and footer on the right.
        const int column = i < 4 ? 0 : 3;
        // Each field sits under its caption: the margins take rows 1, 3, 5 and 7 in column 0, and
        // the header and footer take rows 1 and 3 in column 3; e.g. i = 5 gives caption row 3 and
        // field row 4.
        const int row = 1 + 2 * (i < 4 ? i : i - 4);
        grid->addWidget(LabeledEdit[i], row, column, 1, 2);
        grid->addWidget(UpDown[i], row + 1, column);
        grid->addWidget(new QLabel(QStringLiteral("(mm)"), this), row + 1, column + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TPageSettingDlg::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void TPageSettingDlg::Load(const printing::TMargins& m, bool lineNumbers, const QFont& editorFont) {
    const double values[6] = {m.Top, m.Bottom, m.Left, m.Right, m.Header, m.Footer};
    // Values go through WholeMillimetres because the spin fields are built with a range of 0 to
    // 100 in whole numbers.
    for (int i = 0; i < 6; ++i) UpDown[i]->setValue(printing::WholeMillimetres(values[i]));
    CheckBox1->setChecked(lineNumbers);
    Button3->setDefault(true);
    editorFont_ = editorFont;
    // Clears the previous font choice, so a font counts only when it is chosen during this
    // showing.
    chosenFont_.reset();
}

void TPageSettingDlg::Store(printing::TMargins& m) const {
    double* targets[6] = {&m.Top, &m.Bottom, &m.Left, &m.Right, &m.Header, &m.Footer};
    for (int i = 0; i < 6; ++i) *targets[i] = UpDown[i]->value();
}

bool TPageSettingDlg::LineNumbers() const { return CheckBox1->isChecked(); }

void TPageSettingDlg::Button1Click() {
    // A cancelled chooser returns no font, which leaves any earlier choice in place.
    if (std::optional<QFont> font = PrintDialogs::Current().ChooseFont(this, editorFont_))
        chosenFont_ = font;
}
