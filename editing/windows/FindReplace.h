// The Find and Replace commands of the main window and the handlers of their dialogs.
//
// Searches are exact byte comparisons over the editor's Shift_JIS text, begin only at a
// character start (reading the text from its beginning) and never wrap around. A match
// is selected in the editor and the dialog that asked for it is brought back to the
// front, so the user sees the match while the dialog keeps the keyboard.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <string_view>

#include "editing/windows/FindDialog.h"
#include "editing/windows/ReplaceDialog.h"

class SynEdit;

class FindReplaceCommands : public QObject {
    Q_OBJECT

public:
    // The dialogs are created here, once, as windows of owner (which may be null).
    FindReplaceCommands(SynEdit& editor, QWidget* owner);
    ~FindReplaceCommands() override;

    // Show the dialog, or bring it to the front when it is already open.
    void FindExecute();
    void ReplaceExecute();

    // The find dialog's find-next button.
    void FindDialog1Find();
    // The replace dialog's buttons.
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace(bool all);

    // Searches forward from the end of the selection with the replace dialog's find text
    // and selects what it finds; true when found.
    bool ReplaceFindNext(bool silent);
    // Replaces the selection, whatever it holds, or else the next match (one undo step).
    void ReplaceStep(bool silent);

    QPointer<TFindDialog> FindDialog1;
    QPointer<TReplaceDialog> ReplaceDialog1;

private:
    void ReplaceAll();
    void SelectMatch(QDialog* dialog, std::size_t offset, std::size_t length);
    // find: the field's text as the user sees it.
    void ShowNotFound(QDialog* dialog, const QString& find);

    SynEdit& editor_;
};
