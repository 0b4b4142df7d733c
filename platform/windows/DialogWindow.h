// The frame every dialog of the program asks for: a title and a close box, no minimise
// or maximise button, as dialogs on a Japanese desktop have.
#pragma once

#include <Qt>

class QWidget;

Qt::WindowFlags DialogWindowFlags();
// Gives a dialog that frame; call it before the dialog is first shown.
void UseDialogWindowFlags(QWidget* dialog);

// The width a frame needs to show the dialog's title in full beside its icon and buttons
// (a window manager may draw minimise and maximise buttons all the same). A dialog that
// sizes itself to its contents, such as a message box, should be at least this wide.
int TitleFrameWidth(const QWidget* dialog);
