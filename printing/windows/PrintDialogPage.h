// Keeps the page as the program lays it out through Qt's print dialog.
//
// For a CUPS printer Qt's print dialog lays the page out anew on the printer's default
// paper when it is confirmed (its printer properties start from that paper, whatever the
// printer holds), which would undo the paper chosen in the printer setup. While an object
// of this class lives, the printer properties open on the printer's own paper and show no
// margins (the page setup's margins are the ones printed); after the dialog the paper goes
// back to what it was unless the user confirmed the properties.
#pragma once

#include <QObject>
#include <QPageLayout>

class QDialog;
class QPrinter;

class PrintDialogPage : public QObject {
public:
    explicit PrintDialogPage(QPrinter& printer);
    ~PrintDialogPage() override;

    // After the print dialog was confirmed: the paper and orientation the printer had,
    // unless the printer properties were confirmed (or the printer chosen has no such
    // paper).
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepare(QDialog& properties);

    QPrinter& printer_;
    QPageLayout before_;
    bool propertiesConfirmed_ = false;
};
