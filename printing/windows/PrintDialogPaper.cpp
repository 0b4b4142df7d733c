/*
 * Keeps the printer's page layout from construction and filters every application event while it
 * lives. The first time Qt's printer properties dialog is shown, it selects that paper in the
 * dialog's list and watches for the dialog being accepted. Restore afterwards puts the kept paper
 * and orientation back on the printer, unless those properties were accepted. PaperIdentity,
 * defined here too, is the key papers are compared by.
 */
#include "printing/windows/PrintDialogPaper.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPrinter>

namespace {

// Qt's printer properties: a private dialog class, its paper list named pageSizeCombo.
void ShowPaper(QObject& properties, const QPageSize& paper) {
    auto* papers = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    if (papers == nullptr) return;
    // Matched by PaperIdentity, so the printer's own name for a standard size still finds it; with
    // no match the list is left as it is.
    for (int i = 0; i < papers->count(); ++i) {
        const QVariant data = papers->itemData(i);
        if (data.canConvert<QPageSize>() && PaperIdentity(data.value<QPageSize>()) == PaperIdentity(paper)) {
            papers->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

QString PaperIdentity(const QPageSize& paper) {
    return paper.id() == QPageSize::Custom ? paper.key() : QPageSize(paper.id()).key();
}

PrintDialogPaper::PrintDialogPaper(QPrinter& printer) : printer_(printer), before_(printer.pageLayout()) {
    qApp->installEventFilter(this);
}

PrintDialogPaper::~PrintDialogPaper() { qApp->removeEventFilter(this); }

bool PrintDialogPaper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->inherits("QPrintPropertiesDialog")) {
        // A dynamic property on the dialog marks it as done.
        if (!watched->property("quilloraPaperShown").toBool()) {
            watched->setProperty("quilloraPaperShown", true);  // once: later it is the user's
            ShowPaper(*watched, before_.pageSize());
            connect(static_cast<QDialog*>(watched), &QDialog::accepted, this,
                    [this] { propertiesConfirmed_ = true; });
        }
    }
    // Never consumes the event: the dialog shows as usual.
    return false;
}

void PrintDialogPaper::Restore() {
    if (propertiesConfirmed_) return;
    printer_.setPageSize(before_.pageSize());  // refused when the printer has no such paper
    printer_.setPageOrientation(before_.orientation());
}
