// The replace dialog: modeless, created once, keeps its own two texts for the whole run
// (not shared with the find dialog). It searches forward only; the match-case box is
// shown and ignored like the find dialog's, and the whole-word box is hidden.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

#include "editing/windows/SearchTextField.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    // Shift_JIS, at most kSearchTextLimit bytes each.
    std::string FindText() const;
    // The find text to search for; nothing when it holds a character without a
    // Shift_JIS form (it is then found nowhere).
    std::optional<std::string> FindBytes() const;
    void SetFindText(std::string_view sjis);
    std::string ReplaceText() const;
    void SetReplaceText(std::string_view sjis);

    QLineEdit* FindEdit;
    QLineEdit* ReplaceEdit;
    QCheckBox* WholeWordBox;
    QCheckBox* MatchCaseBox;
    QPushButton* FindNextButton;
    QPushButton* ReplaceButton;
    QPushButton* ReplaceAllButton;
    QPushButton* CancelButton;

signals:
    void FindNext();
    void Replace();
    void ReplaceAll();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void UpdateButtons();
};
