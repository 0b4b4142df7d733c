/*
 * Builds the replace dialog's widgets and turns its button clicks into the FindNext, Replace and
 * ReplaceAll signals, which the owner handles; the dialog itself searches nothing. Both text
 * fields come from the shared search-field helpers, so they are held to a Shift_JIS byte limit and
 * give their text out as Shift_JIS. The three action buttons stay disabled while the find field is
 * empty. Each time the dialog is shown, the find field gets the keyboard with its text selected.
 */
#include "editing/windows/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    SetUpSearchWindow(this, QStringLiteral("置換"));

    FindEdit = NewSearchTextField(this);
    auto* findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    findLabel->setBuddy(FindEdit);
    ReplaceEdit = NewSearchTextField(this);
    auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"), this);
    replaceLabel->setBuddy(ReplaceEdit);
    WholeWordBox = new QCheckBox(QStringLiteral("単語単位で探す(&W)"), this);
    // The whole-word box is never put into the grid and stays hidden.
    WholeWordBox->hide();
    MatchCaseBox = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);

    FindNextButton = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    // As the default button it takes Enter pressed in either field, so Enter searches for the next
    // match.
    FindNextButton->setDefault(true);
    ReplaceButton = new QPushButton(QStringLiteral("置換して次に(&R)"), this);
    ReplaceAllButton = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(FindNextButton, 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(ReplaceButton, 1, 2);
    grid->addWidget(ReplaceAllButton, 2, 2);
    grid->addWidget(MatchCaseBox, 3, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(CancelButton, 3, 2);
    // With a fixed size the dialog always keeps the layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires on setText, so SetFindText updates the buttons too.
    connect(FindEdit, &QLineEdit::textChanged, this, &TReplaceDialog::UpdateButtons);
    connect(FindNextButton, &QPushButton::clicked, this, &TReplaceDialog::FindNext);
    connect(ReplaceButton, &QPushButton::clicked, this, &TReplaceDialog::Replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAll);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the buttons for the empty field before the first show.
    UpdateButtons();
}

std::string TReplaceDialog::FindText() const { return SearchTextOf(FindEdit); }
// Unlike FindText, this gives nothing rather than a substituted text when a character has no
// Shift_JIS form.
std::optional<std::string> TReplaceDialog::FindBytes() const { return FindBytesOf(FindEdit); }
void TReplaceDialog::SetFindText(std::string_view sjis) { SetSearchText(FindEdit, sjis); }
std::string TReplaceDialog::ReplaceText() const { return SearchTextOf(ReplaceEdit); }
void TReplaceDialog::SetReplaceText(std::string_view sjis) { SetSearchText(ReplaceEdit, sjis); }

void TReplaceDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus is set after the base class has handled the show. Selecting all means typed text
    // replaces the previous find text.
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void TReplaceDialog::UpdateButtons() {
    // The check is on the field's characters, so one character makes all three buttons usable.
    const bool offered = !FindEdit->text().isEmpty();
    for (QPushButton* b : {FindNextButton, ReplaceButton, ReplaceAllButton}) b->setEnabled(offered);
}
