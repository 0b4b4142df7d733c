// The frame every dialog of the program asks for: a title and a close box, no minimise
// or maximise button, as dialogs on a Japanese desktop have.
#pragma once

#include <Qt>

class QWidget;

Qt::WindowFlags DialogWindowFlags();
// Gives a dialog that frame; call it before the dialog is first shown.
void UseDialogWindowFlags(QWidget* dialog);
