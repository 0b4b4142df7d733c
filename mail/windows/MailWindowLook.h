// What the mail windows share: a title with a close box only and the Shift_JIS texts of
// their edits.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "platform/logic/Cp932.h"
#include "platform/windows/DialogWindow.h"

namespace mailwin {

inline void SetUpDialog(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    UseDialogWindowFlags(dialog);
}

inline QString FromSjis(const std::string& bytes) {
    return QString::fromStdString(cp932::decode(bytes));
}

// Typed text; a character without a Shift_JIS form becomes "?".
inline std::string ToSjis(const QString& text) {
    return cp932::encodeExternal(text.toStdString());
}

}  // namespace mailwin
