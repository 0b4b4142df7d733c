#include "platform/windows/DialogWindow.h"

#include "platform/windows/MemoFont.h"

#include <QFontMetrics>
#include <QStringList>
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

QFont DialogFont(int pixels) {
    // The face keeps its own name, with the installed faces the table gives for it behind
    // it, so where it is installed it is used, and elsewhere its equivalent.
    const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    QFont font = MemoFont(face, 0);
    QStringList families = font.families();
    families.removeAll(face);
    families.prepend(face);
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setFixedPitch(false);
    return font;
}
