// Qt's print dialog and its printer properties, as the program opens them, under the
// Japanese translations the program installs: Qt's own, and the program's for the texts
// Qt's leaves in English. The machine's printers are out of sight here (a PDF file only);
// Form1PrintCups_test looks at the same dialogs with a CUPS printer chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include "platform/windows/QtDesktop.h"
#include "printing/tests/windows/ModalAnswer.h"
#include "printing/tests/windows/PrintDialogTexts.h"
#include "printing/windows/PrintDialogs.h"

using namespace printtest;

namespace {

TEST(PrintDialogTexts, TheDialogAndThePrinterPropertiesShowNoEnglish) {
    QTranslator* japanese = InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    const PrintDialogTexts texts = PrintDialogAndPropertiesTexts(printer);
    delete japanese;  // the program's own translation goes with it

    EXPECT_TRUE(texts.propertiesShown);
    EXPECT_TRUE(texts.english.isEmpty()) << texts.english.join('\n').toStdString();
    EXPECT_GE(texts.count, 40);  // the walk saw the dialogs' texts
    // Without the translations the same walk finds the English.
    const PrintDialogTexts untranslated = PrintDialogAndPropertiesTexts(printer);
    EXPECT_FALSE(untranslated.english.isEmpty());
}

}  // namespace
