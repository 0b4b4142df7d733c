/*
 * Builds the program's printer setup dialog: a printer list ending in a PDF file entry, read-only
 * printer details, a paper list and portrait or landscape buttons. Load fills it from a QPrinter,
 * PrinterChanged rebuilds the paper list whenever another printer is picked, and Store writes the
 * choices back. papers_ runs parallel to PaperBox's entries, so an entry's index picks its
 * QPageSize. Which paper stays selected across a change of printer is left to
 * printing::PaperToSelect, given the identities of the listed papers, of the paper in use and of
 * the printer's default.
 */
#include "printing/windows/PrinterSetupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include "platform/windows/DialogWindow.h"
#include "printing/windows/PaperIdentity.h"
#include "printing/logic/PaperChoice.h"

namespace {

// The papers offered for a PDF file: the usual cut sheets here.
const QPageSize::PageSizeId kPdfPapers[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                            QPageSize::JisB4,  QPageSize::JisB5, QPageSize::Postcard,
                                            QPageSize::Letter, QPageSize::Legal};

// Letter where the locale measures in US imperial units, A4 anywhere else.
QPageSize PdfDefaultPaper() {
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

// Error, and any value the switch does not name, fall through to the error text.
QString StateText(QPrinter::PrinterState state) {
    switch (state) {
    case QPrinter::Idle: return QStringLiteral("準備完了");
    case QPrinter::Active: return QStringLiteral("印刷中");
    case QPrinter::Aborted: return QStringLiteral("中止");
    case QPrinter::Error: break;
    }
    return QStringLiteral("エラー");
}

// A standard paper under the name Qt's translation gives it ("レター / ANSI A"); other
// papers, and those a printer calls otherwise (Qt knows a paper by its size, and two
// papers may share one), under the printer's own name.
QStringList PaperNames(const std::vector<QPageSize>& papers) {
    // When a standard name is already taken (two papers of one Qt size), the later paper falls
    // back to its own name, so no two entries read alike.
    QStringList names;
    QSet<QString> used;
    for (const QPageSize& paper : papers) {
        const QPageSize standard(paper.id());
        QString name = paper.id() != QPageSize::Custom && standard.key() == paper.key() ? standard.name()
                                                                                          : paper.name();
        if (used.contains(name)) name = paper.name();
        used.insert(name);
        names << name;
    }
    return names;
}

// In the same order as papers and names, so an index in one is an index in the others.
std::vector<std::string> PaperKeys(const std::vector<QPageSize>& papers) {
    std::vector<std::string> keys;
    for (const QPageSize& paper : papers) keys.push_back(PaperIdentity(paper).toStdString());
    return keys;
}

// Details can be selected and copied but not edited.
QLabel* InfoLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Its item data is an empty string, which is how PdfFileSelected and ShowPrinterInfo tell it from
// a printer.
QString TPrinterSetupDialog::PdfFileEntry() { return QStringLiteral("PDF ファイルに出力"); }

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("プリンタ設定"));
    UseDialogWindowFlags(this);
    setModal(true);

    auto* printerGroup = new QGroupBox(QStringLiteral("プリンタ"), this);
    PrinterBox = new QComboBox(printerGroup);
    PrinterBox->setMinimumContentsLength(24);
    StateLabel = InfoLabel(printerGroup);
    TypeLabel = InfoLabel(printerGroup);
    WhereLabel = InfoLabel(printerGroup);
    CommentLabel = InfoLabel(printerGroup);
    auto* printerForm = new QFormLayout(printerGroup);
    auto* nameLabel = new QLabel(QStringLiteral("プリンタ名(&N):"), printerGroup);
    nameLabel->setBuddy(PrinterBox);
    printerForm->addRow(nameLabel, PrinterBox);
    printerForm->addRow(QStringLiteral("状態:"), StateLabel);
    printerForm->addRow(QStringLiteral("種類:"), TypeLabel);
    printerForm->addRow(QStringLiteral("場所:"), WhereLabel);
    printerForm->addRow(QStringLiteral("コメント:"), CommentLabel);

    auto* paperGroup = new QGroupBox(QStringLiteral("用紙"), this);
    PaperBox = new QComboBox(paperGroup);
    PaperBox->setMinimumContentsLength(16);
    auto* paperForm = new QFormLayout(paperGroup);
    auto* sizeLabel = new QLabel(QStringLiteral("サイズ(&Z):"), paperGroup);
    sizeLabel->setBuddy(PaperBox);
    paperForm->addRow(sizeLabel, PaperBox);

    auto* orientationGroup = new QGroupBox(QStringLiteral("印刷の向き"), this);
    PortraitButton = new QRadioButton(QStringLiteral("縦(&O)"), orientationGroup);
    LandscapeButton = new QRadioButton(QStringLiteral("横(&A)"), orientationGroup);
    auto* orientationLayout = new QVBoxLayout(orientationGroup);
    orientationLayout->addWidget(PortraitButton);
    orientationLayout->addWidget(LandscapeButton);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    OkButton->setDefault(true);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperGroup, 1);
    lower->addWidget(orientationGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Picking another printer refills the paper list and details.
    connect(PrinterBox, &QComboBox::currentIndexChanged, this, &TPrinterSetupDialog::PrinterChanged);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrinterSetupDialog::Load(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    // The printer's own paper is the one to keep when its entry is filled below.
    papers_ = {layout.pageSize()};
    PaperBox->clear();
    PaperBox->addItem(layout.pageSize().name());

    // Keeps PrinterChanged from running on every clear, add and select; it is called once below,
    // when the list is complete.
    const QSignalBlocker quiet(PrinterBox);
    PrinterBox->clear();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) PrinterBox->addItem(name, name);
    PrinterBox->addItem(PdfFileEntry(), QString());
    // Only a native printer with a name is looked up; PDF output, or a name not in the list
    // (findData gives -1), selects the PDF entry.
    const bool native = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    const int current = native ? PrinterBox->findData(printer.printerName()) : -1;
    PrinterBox->setCurrentIndex(current >= 0 ? current : PrinterBox->count() - 1);
    PrinterChanged();

    (layout.orientation() == QPageLayout::Landscape ? LandscapeButton : PortraitButton)->setChecked(true);
    OkButton->setDefault(true);
}

void TPrinterSetupDialog::PrinterChanged() {
    // Read before papers_ is cleared, since SelectedPaper indexes it.
    const QPageSize inUse = SelectedPaper();
    QPageSize printerDefault = PdfDefaultPaper();
    papers_.clear();
    if (PdfFileSelected()) {
        for (QPageSize::PageSizeId id : kPdfPapers) papers_.emplace_back(id);
    } else {
        // The item data is the printer name.
        const QPrinterInfo info = QPrinterInfo::printerInfo(PrinterBox->currentData().toString());
        const QList<QPageSize> sizes = info.supportedPageSizes();
        papers_.assign(sizes.begin(), sizes.end());
        printerDefault = info.defaultPageSize();
    }
    ShowPrinterInfo(PrinterBox->currentData().toString());

    PaperBox->clear();
    PaperBox->addItems(PaperNames(papers_));
    // PaperToSelect returns an index into papers_, which is also the index in PaperBox.
    const int selected = printing::PaperToSelect(PaperKeys(papers_), PaperIdentity(inUse).toStdString(),
                                                 PaperIdentity(printerDefault).toStdString());
    PaperBox->setCurrentIndex(selected);
}

void TPrinterSetupDialog::ShowPrinterInfo(const QString& printerName) {
    // An empty name is the PDF entry.
    if (printerName.isEmpty()) {
        StateLabel->setText(StateText(QPrinter::Idle));
        TypeLabel->setText(QStringLiteral("PDF ファイル"));
        WhereLabel->setText(QStringLiteral("印刷するときに選ぶファイル"));
        CommentLabel->clear();
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    StateLabel->setText(StateText(info.state()));
    TypeLabel->setText(info.makeAndModel());
    WhereLabel->setText(info.location());
    CommentLabel->setText(info.description());
}

bool TPrinterSetupDialog::PdfFileSelected() const {
    // An empty list (index -1) is not taken as the PDF entry.
    return PrinterBox->currentIndex() >= 0 && PrinterBox->currentData().toString().isEmpty();
}

QPageSize TPrinterSetupDialog::SelectedPaper() const {
    const int index = PaperBox->currentIndex();
    // An index out of range, or -1, gives an invalid QPageSize, which Store leaves unused.
    return index >= 0 && index < static_cast<int>(papers_.size()) ? papers_[index] : QPageSize();
}

QPageLayout::Orientation TPrinterSetupDialog::SelectedOrientation() const {
    return LandscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void TPrinterSetupDialog::Store(QPrinter& printer) const {
    if (PdfFileSelected()) {
        if (printer.outputFormat() != QPrinter::PdfFormat) printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setPrinterName(PrinterBox->currentData().toString());
    }
    // An invalid paper leaves the printer's page size unchanged.
    if (const QPageSize paper = SelectedPaper(); paper.isValid()) printer.setPageSize(paper);
    printer.setPageOrientation(SelectedOrientation());
    printer.setFullPage(true);  // the margins are the page setup's, measured from the edges
}
