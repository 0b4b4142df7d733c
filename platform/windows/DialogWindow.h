// The frame every dialog of the program asks for: a title and a close box, no minimise
// or maximise button, as dialogs on a Japanese desktop have.
#pragma once

#include <QFont>
#include <Qt>

class QWidget;

Qt::WindowFlags DialogWindowFlags();
// Gives a dialog that frame; call it before the dialog is first shown.
void UseDialogWindowFlags(QWidget* dialog);

// The width a frame needs to show the dialog's title in full beside its icon and buttons
// (a window manager may draw minimise and maximise buttons all the same). A dialog that
// sizes itself to its contents, such as a message box, should be at least this wide.
int TitleFrameWidth(const QWidget* dialog);

// The font the program's dialogs and toolbars are drawn in: "ＭＳ Ｐゴシック" (through the
// same face table as the memo font) at the given pixel height, every attribute set so that
// nothing of a parent's font, such as the memo font, reaches the dialog.
QFont DialogFont(int pixels = 12);
