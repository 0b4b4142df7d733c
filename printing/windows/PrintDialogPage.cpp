#include "printing/windows/PrintDialogPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QPrinter>

#include "printing/windows/PaperIdentity.h"

namespace {

// Qt's printer properties are a private dialog class; its page tab names its paper list
// pageSizeCombo and its margin fields topMargin and so on, in a group of their own.
void ShowPaper(QDialog& properties, const QPageSize& paper) {
    auto* papers = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    if (papers == nullptr) return;
    for (int i = 0; i < papers->count(); ++i) {
        const QVariant data = papers->itemData(i);
        if (data.canConvert<QPageSize>() && PaperIdentity(data.value<QPageSize>()) == PaperIdentity(paper)) {
            papers->setCurrentIndex(i);
            return;
        }
    }
}

void HideMargins(QDialog& properties) {
    if (auto* top = properties.findChild<QDoubleSpinBox*>(QStringLiteral("topMargin")))
        if (auto* group = qobject_cast<QGroupBox*>(top->parentWidget())) group->hide();
}

}  // namespace

PrintDialogPage::PrintDialogPage(QPrinter& printer) : printer_(printer), before_(printer.pageLayout()) {
    qApp->installEventFilter(this);
}

PrintDialogPage::~PrintDialogPage() { qApp->removeEventFilter(this); }

bool PrintDialogPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->inherits("QPrintPropertiesDialog"))
        Prepare(*static_cast<QDialog*>(watched));
    return false;
}

void PrintDialogPage::Prepare(QDialog& properties) {
    if (properties.property("quilloraPrepared").toBool()) return;  // later showings are the user's
    properties.setProperty("quilloraPrepared", true);
    ShowPaper(properties, before_.pageSize());
    HideMargins(properties);
    connect(&properties, &QDialog::accepted, this, [this] { propertiesConfirmed_ = true; });
}

void PrintDialogPage::Restore() {
    if (propertiesConfirmed_) return;
    printer_.setPageSize(before_.pageSize());  // refused when the printer has no such paper
    printer_.setPageOrientation(before_.orientation());
}
