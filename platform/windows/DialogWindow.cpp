#include "platform/windows/DialogWindow.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

Qt::WindowFlags DialogWindowFlags() {
    // Without CustomizeWindowHint a window manager is free to add its own buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

void UseDialogWindowFlags(QWidget* dialog) { dialog->setWindowFlags(DialogWindowFlags()); }

int TitleFrameWidth(const QWidget* dialog) {
    QFont font = dialog->font();
    font.setBold(true);  // window managers draw titles bold, mostly smaller
    const int bar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
    // An icon and three buttons about as wide as the bar is high, and margins.
    return QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + 6 * bar;
}
