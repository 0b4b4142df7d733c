// The address entry dialog: name, mail address and remark of one address book entry.
#pragma once

#include <QDialog>

#include "mail/logic/AddrFile.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TAddrCustomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TAddrCustomDlg(QWidget* parent = nullptr);

    // The three edits as one entry (Shift_JIS texts).
    mail::AddrEntry Entry() const;
    void SetEntry(const mail::AddrEntry& entry);

    QLineEdit* LabeledEdit1 = nullptr;  // name
    QLineEdit* LabeledEdit2 = nullptr;  // mail address
    QLineEdit* LabeledEdit3 = nullptr;  // remark
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
