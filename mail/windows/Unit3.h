// The address book window: the entries of the address file in a list, added, edited and
// deleted here and written back only when the window closes with OK.
#pragma once

#include <QDialog>
#include <vector>

#include "mail/logic/AddrFile.h"

class QAction;
class QPushButton;
class QTreeWidget;
class TAddrCustomDlg;

class TForm3 : public QDialog {
    Q_OBJECT

public:
    TForm3(TAddrCustomDlg* entryDialog, QWidget* parent = nullptr);

    void SetEntries(const std::vector<mail::AddrEntry>& entries);
    std::vector<mail::AddrEntry> Entries() const;  // the rows from top to bottom

    void AddExecute();
    void EditExecute();
    void DelExecute();

    QTreeWidget* ListView1 = nullptr;
    QAction *Add = nullptr, *Edit = nullptr, *Del = nullptr;
    QPushButton *AddBtn = nullptr, *EditBtn = nullptr, *DelBtn = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

private:
    void BuildList();
    QPushButton* ActionButton(QAction* action, const char* name);
    void SetRow(int row, const mail::AddrEntry& entry);
    mail::AddrEntry Row(int row) const;
    int SelectedRow() const;

    TAddrCustomDlg* entryDialog_;
};
