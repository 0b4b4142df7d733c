// Keeps the printer setup's paper through Qt's print dialog.
//
// For a CUPS printer Qt's print dialog lays the page out anew on the printer's default
// paper when it is confirmed (its printer properties start from that paper, whatever the
// printer holds), which would undo the paper chosen in the printer setup. While an object
// of this class lives, the printer properties open on the printer's own paper, and after
// the dialog the paper goes back to what it was unless the user confirmed the properties.
#pragma once

#include <QObject>
#include <QPageLayout>

class QPageSize;
class QPrinter;

// The same paper whatever a printer calls it: printers name papers in their own way
// ("JISB5" here, "B5" there), so a standard paper is known by Qt's name of its size.
QString PaperIdentity(const QPageSize& paper);

class PrintDialogPaper : public QObject {
public:
    explicit PrintDialogPaper(QPrinter& printer);
    ~PrintDialogPaper() override;

    // After the print dialog was confirmed: the paper and orientation the printer had,
    // unless the printer properties were confirmed (or the printer chosen has no such
    // paper).
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPrinter& printer_;
    QPageLayout before_;
    bool propertiesConfirmed_ = false;
};
