// The printer setup dialog on a machine the tests show no printer of: the PDF file is
// the one entry, with the usual papers. The system's printers: Form1PrintCups_test.
#include "printing/windows/PrinterSetupDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

#include "platform/windows/QtDesktop.h"
#include "printing/tests/windows/ModalAnswer.h"
#include "printing/windows/PrintDialogs.h"

using printtest::AnswerModal;

namespace {

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

void Select(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " in " << Items(box).join(' ').toStdString();
    box.setCurrentIndex(index);
}

// The printer as the program holds it where there is no printer: a PDF file.
void UsePdf(QPrinter& printer, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(orientation);
}

TEST(PrinterSetupDialog, CaptionsAndThePdfFileWithItsPapers) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the tests see no printer";
    TPrinterSetupDialog dialog;
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, QPageSize::A5, QPageLayout::Portrait);
    dialog.Load(printer);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プリンタ設定"));
    EXPECT_EQ(dialog.OkButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.OkButton->isDefault());
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog.PortraitButton->text(), QStringLiteral("縦(&O)"));
    EXPECT_EQ(dialog.LandscapeButton->text(), QStringLiteral("横(&A)"));
    EXPECT_EQ(Items(*dialog.PrinterBox), QStringList{QStringLiteral("PDF ファイルに出力")});
    EXPECT_EQ(dialog.TypeLabel->text(), QStringLiteral("PDF ファイル"));
    EXPECT_EQ(dialog.PaperBox->currentText(), QStringLiteral("A5"));  // the printer's paper
    EXPECT_TRUE(dialog.PortraitButton->isChecked());
    // The papers under Japanese names where Qt's translation has them.
    QTranslator* japanese = InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr);
    dialog.Load(printer);
    delete japanese;
    EXPECT_EQ(Items(*dialog.PaperBox),
              (QStringList{QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                           QStringLiteral("JIS B4"), QStringLiteral("JIS B5"), QStringLiteral("ポストカード"),
                           QStringLiteral("レター / ANSI A"), QStringLiteral("リーガルサイズ")}));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST(PrinterSetupDialog, TheChoiceGoesToThePrinterOnlyOnOk) {
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, QPageSize::A4, QPageLayout::Portrait);
    printer.setFullPage(false);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        AnswerModal<TPrinterSetupDialog>([confirm](TPrinterSetupDialog& d) {
            Select(*d.PaperBox, QStringLiteral("JIS B5"));
            d.LandscapeButton->click();
            (confirm ? d.OkButton : d.CancelButton)->click();
        });
        EXPECT_EQ(QtPrintDialogs().PrinterSetup(nullptr, printer), confirm);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().id(), confirm ? QPageSize::JisB5 : QPageSize::A4);
        EXPECT_EQ(layout.orientation(), confirm ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(printer.fullPage(), confirm);  // the margins are the page setup's
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    }
}

// Qt's own page dialog warned on standard error that it cannot serve such a printer.
TEST(PrinterSetupDialog, OpensWithoutAWarning) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The offscreen platform's notice about window sizes is not the dialog's.
            if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(QStringLiteral("This plugin")))
                warnings << text;
        });
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, QPageSize::A4, QPageLayout::Portrait);
    AnswerModal<TPrinterSetupDialog>([](TPrinterSetupDialog& d) { d.OkButton->click(); });
    EXPECT_TRUE(QtPrintDialogs().PrinterSetup(nullptr, printer));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
