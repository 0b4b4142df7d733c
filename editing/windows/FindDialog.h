// The find dialog: modeless, created once, keeps what was typed for the whole run.
//
// Laid out as a Japanese desktop's standard find dialog. The whole-word and match-case
// boxes are there because users expect them; the search is always exact and
// case-sensitive and never looks at them.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

#include "editing/logic/FindReplace.h"
#include "editing/windows/SearchTextField.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    // What the user typed, in Shift_JIS (characters it has no code for become "?").
    std::string FindText() const;
    // The find text to search for; nothing when it holds a character without a
    // Shift_JIS form (it is then found nowhere).
    std::optional<std::string> FindBytes() const;
    // Cut to the byte limit at a character.
    void SetFindText(std::string_view sjis);
    editing::SearchDirection Direction() const;
    void SetDirection(editing::SearchDirection direction);

    QLineEdit* FindEdit;
    QCheckBox* WholeWordBox;
    QCheckBox* MatchCaseBox;
    QRadioButton* UpButton;
    QRadioButton* DownButton;
    QPushButton* FindNextButton;
    QPushButton* CancelButton;

signals:
    void FindNext();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void UpdateButtons();
};
