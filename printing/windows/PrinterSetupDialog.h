// The printer setup: one of the system's printers (or a PDF file), its paper and the
// orientation. Filled from the program's printer before each showing; the choice goes
// back to the printer only when the dialog closes with OK, and the next print run and
// preview use it.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <vector>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit TPrinterSetupDialog(QWidget* parent = nullptr);

    QComboBox* PrinterBox;  // "プリンタ名(&N):" the system's printers, then the PDF file
    QLabel* StateLabel;
    QLabel* TypeLabel;
    QLabel* WhereLabel;
    QLabel* CommentLabel;
    QComboBox* PaperBox;  // "サイズ(&Z):" the chosen printer's papers
    QRadioButton* PortraitButton;
    QRadioButton* LandscapeButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // The entry of the printer list that stands for writing a PDF file.
    static QString PdfFileEntry();

    void Load(const QPrinter& printer);
    void Store(QPrinter& printer) const;

    // The paper selected now, as the printer names it.
    QPageSize SelectedPaper() const;
    QPageLayout::Orientation SelectedOrientation() const;
    bool PdfFileSelected() const;

private:
    void PrinterChanged();
    void ShowPrinterInfo(const QString& printerName);

    std::vector<QPageSize> papers_;  // one per entry of PaperBox
};
