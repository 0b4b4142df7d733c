/*
 * Lets the user type one address book entry into three labelled edits: name, mail address and
 * remark. SetEntry decodes the entry's Shift_JIS bytes into the edits and puts the focus on the
 * name. Entry reads the edits back, turning line breaks into blanks, encoding to Shift_JIS and
 * passing each field through mail::SingleLineField. The caller sets the title for Add or Edit
 * before each showing.
 */
#include "mail/windows/Unit4.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"

TAddrCustomDlg::TAddrCustomDlg(QWidget* parent) : QDialog(parent) {
    mailwin::SetUpDialog(this, MailText::kAddTitle);  // Add and Edit set it before showing
    setFont(DialogFont());
    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("名前"), QStringLiteral("メールアドレス"),
                                 QStringLiteral("備考")};
    // Pointers to the three members let one loop create, name and label each edit; each label's
    // buddy is the edit it captions.
    QLineEdit** edits[3] = {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("LabeledEdit%1").arg(i + 1));
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(*edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(*edits[i], i, 1);
    }
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(MailText::kCancel, this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(360, 163);
}

namespace {

// A line break pasted into a field becomes a blank, as the edit shows it: a field never
// splits its record over lines of the address file.
std::string FieldText(const QLineEdit* edit) {
    QString text = edit->text();
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // CR, LF, NUL, U+0085, U+2028 and U+2029 each become one blank, so "a\r\nb" gives "a  b"
        // with two blanks.
        if (u == u'\r' || u == u'\n' || u == 0 || u == 0x85 || u == 0x2028 || u == 0x2029) c = QLatin1Char(' ');
    }
    return mail::SingleLineField(mailwin::ToSjis(text));
}

}  // namespace

mail::AddrEntry TAddrCustomDlg::Entry() const {
    return {FieldText(LabeledEdit1), FieldText(LabeledEdit2), FieldText(LabeledEdit3)};
}

void TAddrCustomDlg::SetEntry(const mail::AddrEntry& entry) {
    LabeledEdit1->setText(mailwin::FromSjis(entry.Name));
    LabeledEdit2->setText(mailwin::FromSjis(entry.MailAddr));
    LabeledEdit3->setText(mailwin::FromSjis(entry.Remark));
    LabeledEdit1->setFocus();
}
