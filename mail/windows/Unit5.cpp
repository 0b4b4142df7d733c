/*
 * Builds the send dialog: a choice between the whole text and the selection, a fixed list of
 * recipients and a subject line. Callers run Prepare to fill it, then show it, and once it is
 * accepted they read SendSelection, Recipient and Subject. Names come in as Shift_JIS bytes and
 * the subject goes out as Shift_JIS, converted through mailwin::FromSjis and mailwin::ToSjis.
 */
#include "mail/windows/Unit5.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"

TSendMailDlg::TSendMailDlg(QWidget* parent) : QDialog(parent) {
    mailwin::SetUpDialog(this, MailText::kSendTitle);
    GroupBox1 = new QGroupBox(QStringLiteral("送信内容"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("全文を送信する(&A)"), GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("選択範囲を送信する(&P)"), GroupBox1);
    // The whole text starts out checked, so one of the two buttons is already chosen before
    // Prepare runs.
    RadioButton1->setChecked(true);
    auto* choices = new QVBoxLayout(GroupBox1);
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);

    Label1 = new QLabel(QStringLiteral("送信先(&O)"), this);
    ComboBox1 = new QComboBox(this);
    // With the list not editable, Recipient gives a position in the names passed to Prepare, or
    // -1.
    ComboBox1->setEditable(false);
    Label1->setBuddy(ComboBox1);
    SubjectLabel = new QLabel(QStringLiteral("件名(&S)"), this);
    LabeledEdit1 = new QLineEdit(this);
    SubjectLabel->setBuddy(LabeledEdit1);

    Button1 = new QPushButton(QStringLiteral("送信"), this);
    // As the default button, Send is pressed by Enter, even from the subject field.
    Button1->setDefault(true);
    Button2 = new QPushButton(MailText::kCancel, this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addWidget(SubjectLabel);
    layout->addWidget(LabeledEdit1);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(360, sizeHint().height());
    // Tab goes as the dialog reads, top down: what to send, to whom, the subject, then
    // the buttons.
    QWidget* const order[] = {RadioButton1, RadioButton2, ComboBox1, LabeledEdit1, Button1, Button2};
    // Each widget is linked to the one after it, so tab focus moves in the order of the list.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TSendMailDlg::Prepare(bool hasSelection, const std::vector<std::string>& names,
                           const QString& subject) {
    RadioButton2->setEnabled(hasSelection);
    (hasSelection ? RadioButton2 : RadioButton1)->setChecked(true);
    // Clearing first keeps names from an earlier Prepare from piling up.
    ComboBox1->clear();
    for (const std::string& name : names) ComboBox1->addItem(mailwin::FromSjis(name));
    // An empty list keeps index -1, so nothing is chosen and Recipient returns -1.
    ComboBox1->setCurrentIndex(names.empty() ? -1 : 0);
    LabeledEdit1->setText(subject);
    // The first field has the keyboard; Enter still sends (the default button).
    (hasSelection ? RadioButton2 : RadioButton1)->setFocus();
}

// The two buttons share one group box, so they exclude each other and only the selection button
// needs checking.
bool TSendMailDlg::SendSelection() const { return RadioButton2->isChecked(); }

int TSendMailDlg::Recipient() const { return ComboBox1->currentIndex(); }

std::string TSendMailDlg::Subject() const { return mailwin::ToSjis(LabeledEdit1->text()); }
