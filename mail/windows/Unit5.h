// The send-mail dialog: what to send, to whom, and the subject.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSendMailDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSendMailDlg(QWidget* parent = nullptr);

    // Every use starts here: the selection is offered (and chosen) only when there is
    // one, the recipients are the names in file order with the first chosen.
    void Prepare(bool hasSelection, const std::vector<std::string>& names, const QString& subject);

    bool SendSelection() const;
    int Recipient() const;     // the position of the chosen name, -1 for none
    std::string Subject() const;  // Shift_JIS

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // the whole text
    QRadioButton* RadioButton2 = nullptr;  // the selection
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* SubjectLabel = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QPushButton* Button1 = nullptr;  // send
    QPushButton* Button2 = nullptr;  // cancel
};
