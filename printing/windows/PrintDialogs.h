// The printer dialogs, the font chooser of the page setup and the page setup's modal
// showing go through here, so tests can print to a PDF file and answer the page setup
// without a dialog on screen.
#pragma once

#include <QFont>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Printer and number of copies; true when confirmed, the choices then in printer.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
    // Printer, paper and orientation; true when confirmed, the choices then in printer.
    virtual bool PrinterSetup(QWidget* parent, QPrinter& printer) = 0;
    // A font chosen from initial, or nothing when the chooser was cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
    // Shows a dialog of the program modally; true when it closed with OK.
    virtual bool RunModal(QDialog& dialog) = 0;

    static PrintDialogs& Current();
    static void SetCurrent(PrintDialogs* dialogs);  // nullptr: back to the real ones
};

// Qt's own dialogs.
class QtPrintDialogs : public PrintDialogs {
public:
    bool Print(QWidget* parent, QPrinter& printer) override;
    bool PrinterSetup(QWidget* parent, QPrinter& printer) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
    bool RunModal(QDialog& dialog) override;
};

// Title bar with the close box only, as every dialog of the program has.
void SetCloseBoxOnly(QWidget& dialog);
