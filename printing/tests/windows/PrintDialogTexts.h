// The texts of Qt's print dialog and of its printer properties, opened the way the
// program opens them, and the English among them.
#pragma once

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "printing/tests/windows/ModalAnswer.h"
#include "printing/tests/windows/ShownTexts.h"
#include "printing/windows/PrintDialogs.h"

namespace printtest {

// Texts the dialogs show that are not Qt's: the printers' names, models and places, and
// what the printer's driver names (its papers, trays and options on the advanced page).
inline bool PrinterOwnText(QWidget* w) {
    static const QSet<QString> kNames = {QStringLiteral("printers"), QStringLiteral("type"),
                                         QStringLiteral("location"), QStringLiteral("pageSizeCombo"),
                                         QStringLiteral("paperSource")};
    return kNames.contains(w->objectName()) || InsideNamed(w, QStringLiteral("scrollArea"));
}

struct PrintDialogTexts {
    QStringList english;
    int count = 0;
    bool propertiesShown = false;
};

// Opens the print dialog for printer and, from it, the printer properties; both are
// cancelled.
inline PrintDialogTexts PrintDialogAndPropertiesTexts(QPrinter& printer) {
    PrintDialogTexts texts;
    auto take = [&texts](QWidget& window) {
        const QStringList shown = ShownTexts(window, PrinterOwnText);
        texts.count += shown.size();
        texts.english << EnglishOnes(shown);
    };
    AnswerModal<QPrintDialog>([&](QPrintDialog& dialog) {
        take(dialog);
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        if (properties != nullptr && properties->isEnabled()) {
            AnswerModal<QDialog>(
                [&](QDialog& shown) {
                    texts.propertiesShown = true;
                    take(shown);
                    shown.reject();
                },
                "QPrintPropertiesDialog");
            properties->click();
        }
        dialog.reject();
    });
    QtPrintDialogs().Print(nullptr, printer);
    return texts;
}

}  // namespace printtest
