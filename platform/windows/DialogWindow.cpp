#include "platform/windows/DialogWindow.h"

#include <QWidget>

Qt::WindowFlags DialogWindowFlags() {
    // Without CustomizeWindowHint a window manager is free to add its own buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

void UseDialogWindowFlags(QWidget* dialog) { dialog->setWindowFlags(DialogWindowFlags()); }
