/*
 * Builds the find dialog's widgets on a fixed-size grid and wires them up: every change to
 * FindEdit re-runs UpdateButtons, Find Next emits the FindNext signal for whoever is connected,
 * and Cancel rejects the dialog. The field comes from NewSearchTextField, and its text is read and
 * written only through SearchTextOf, FindBytesOf and SetSearchText, so getting and setting follow
 * the same byte rule. The direction is read off two radio buttons in one group box, with Down
 * checked from the start. Each showing puts the focus in the find field with its whole text
 * selected.
 */
#include "editing/windows/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    SetUpSearchWindow(this, QStringLiteral("検索"));

    FindEdit = NewSearchTextField(this);
    auto* findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    findLabel->setBuddy(FindEdit);
    WholeWordBox = new QCheckBox(QStringLiteral("単語単位で探す(&W)"), this);
    MatchCaseBox = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);

    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    UpButton = new QRadioButton(QStringLiteral("上へ(&U)"), direction);
    DownButton = new QRadioButton(QStringLiteral("下へ(&D)"), direction);
    DownButton->setChecked(true);
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(UpButton);
    directionRow->addWidget(DownButton);

    FindNextButton = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    // As the default button, Find Next is pressed by Enter while the field has focus.
    FindNextButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1, 1, 2);
    grid->addWidget(FindNextButton, 0, 3);
    grid->addWidget(WholeWordBox, 1, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(CancelButton, 1, 3, Qt::AlignTop);
    grid->addWidget(MatchCaseBox, 2, 0, 1, 2, Qt::AlignTop);
    // SetFixedSize holds the dialog at the layout's size, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindEdit, &QLineEdit::textChanged, this, &TFindDialog::UpdateButtons);
    connect(FindNextButton, &QPushButton::clicked, this, &TFindDialog::FindNext);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here because textChanged has not fired yet; the empty field leaves Find Next
    // disabled.
    UpdateButtons();
}

std::string TFindDialog::FindText() const { return SearchTextOf(FindEdit); }
std::optional<std::string> TFindDialog::FindBytes() const { return FindBytesOf(FindEdit); }

void TFindDialog::SetFindText(std::string_view sjis) { SetSearchText(FindEdit, sjis); }

editing::SearchDirection TFindDialog::Direction() const {
    return UpButton->isChecked() ? editing::SearchDirection::Up : editing::SearchDirection::Down;
}

void TFindDialog::SetDirection(editing::SearchDirection direction) {
    (direction == editing::SearchDirection::Up ? UpButton : DownButton)->setChecked(true);
}

void TFindDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void TFindDialog::UpdateButtons() { FindNextButton->setEnabled(!FindEdit->text().isEmpty()); }
