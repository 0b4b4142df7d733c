/*
 * Routes the program's print, printer setup, font and modal dialogs through one replaceable
 * object. Current returns the object set by SetCurrent, or else a single QtPrintDialogs made on
 * first use. QtPrintDialogs runs the real dialogs. Print limits Qt's print dialog to printing the
 * whole memo and keeps the setup's paper across it with a PrintDialogPage. PrinterSetup fills the
 * program's own setup dialog from the printer and writes back only on OK.
 */
#include "printing/windows/PrintDialogs.h"
#include "platform/windows/DialogWindow.h"
#include "printing/windows/PrintDialogPage.h"
#include "printing/windows/PrinterSetupDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Not owned here: whoever sets it keeps it alive until it is reset to nullptr.
PrintDialogs* g_override = nullptr;

QtPrintDialogs& RealDialogs() {
    static QtPrintDialogs real;
    return real;
}

}  // namespace

PrintDialogs& PrintDialogs::Current() { return g_override ? *g_override : RealDialogs(); }

void PrintDialogs::SetCurrent(PrintDialogs* dialogs) { g_override = dialogs; }

void SetCloseBoxOnly(QWidget& dialog) {
    UseDialogWindowFlags(&dialog);
}

bool QtPrintDialogs::Print(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // The whole memo is always printed, every copy whole.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    SetCloseBoxOnly(dialog);
    // Made before exec so its event filter is already in place when the printer properties open;
    // Restore runs only on OK.
    PrintDialogPage page(printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    page.Restore();
    return true;
}

bool QtPrintDialogs::PrinterSetup(QWidget* parent, QPrinter& printer) {
    TPrinterSetupDialog dialog(parent);
    dialog.Load(printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(printer);
    return true;
}

std::optional<QFont> QtPrintDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
    // The chooser lists the faces installed here: a Windows face name of the settings is
    // shown as the face it stands for.
    QFont start = initial;
    // QFontInfo gives the face actually matched on this system, which the chooser can show as
    // selected.
    start.setFamily(QFontInfo(initial).family());
    QFontDialog dialog(start, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // No effects: underline and strike-out are not the print font's to choose.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget())) group->hide();
    SetCloseBoxOnly(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QFont chosen = dialog.selectedFont();
    // Cleared again, so no underline or strike-out comes back from the initial font.
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    return chosen;
}

bool QtPrintDialogs::RunModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }
