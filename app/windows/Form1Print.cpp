// Printing, the printer setup and the page setup, from the menu, the keys or the
// preview's toolbar.
#include <QPrinter>

#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"
#include "printing/windows/PrintDialogs.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"
#include "printing/windows/Unit6.h"

// Takes the editor's text and looks, with the window's caption as the titles. The text
// comes from the memo's byte copy: the same lines, and no second read of a large memo.
void TForm1::TakeEditor() {
    SynEditPrint1->SetSynEdit(*SynEdit1, CurrentMemoCopy());
    SynEditPrint1->Settings.Title = windowTitle().toStdString();
    SynEditPrint1->Settings.DocTitle = SynEditPrint1->Settings.Title;
}

void TForm1::PrintExecute() {
    if (!PrintDialogs::Current().Print(this, *Printer)) return;
    SynEditPrint1->Settings.Wrap = true;
    SynEditPrint1->Settings.Colors = true;
    TakeEditor();
    SynEditPrint1->Settings.Copies = Printer->copyCount();
    try {
        SynEditPrint1->Print(*Printer);
    } catch (const std::exception&) {
        // Not shown: printed once more without wrapping; an error of that run is.
        SynEditPrint1->Settings.Wrap = false;
        SynEditPrint1->Print(*Printer);
    }
    // The view stays as it was: a shown preview is not rebuilt.
}

void TForm1::PrinterSettingExecute() {
    if (!PrintDialogs::Current().PrinterSetup(this, *Printer)) return;
    if (PreviewShown()) RefreshPreview();  // the page number stays
}

void TForm1::PageSettingExecute() {
    printing::PrintSettings& settings = SynEditPrint1->Settings;
    PageSettingDlg->Load(settings.Margins, settings.LineNumbers, SynEdit1->TextLook().font);
    if (!PrintDialogs::Current().RunModal(*PageSettingDlg)) return;  // a chosen font too
    // The editor is hidden behind the preview; the font is its own again once the preview
    // closes and the settings are applied.
    if (const std::optional<QFont>& font = PageSettingDlg->ChosenFont()) SynEdit1->SetTextFont(*font);
    PageSettingDlg->Store(settings.Margins);
    settings.LineNumbers = PageSettingDlg->LineNumbers();
    TakeEditor();  // the chosen font becomes the print font
    RefreshPreview();
}
