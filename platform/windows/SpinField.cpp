#include "platform/windows/SpinField.h"

#include <QLocale>

SpinField::SpinField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    // The separator is the program's, whatever the desktop's number format says.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setGroupSeparatorShown(true);
    setRange(minimum, maximum);
    setSingleStep(1);
    setWrapping(false);
    setAccelerated(true);
    // The value changes when the typing is done, never to a number half typed.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

namespace {

// With the input method on, digits come full width (５８７): they are digits all the same.
void NarrowDigits(QString& text) {
    for (QChar& c : text) {
        if (c >= QChar(0xFF10) && c <= QChar(0xFF19)) c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (c == QChar(0xFF0C)) c = u',';
        else if (c == QChar(0xFF0D)) c = u'-';
    }
}

}  // namespace

int SpinField::valueFromText(const QString& text) const {
    QString narrow = text;
    NarrowDigits(narrow);
    return QSpinBox::valueFromText(narrow);
}

QValidator::State SpinField::validate(QString& text, int& pos) const {
    NarrowDigits(text);
    QValidator::State state = QSpinBox::validate(text, pos);
    // Refusing the keystroke would turn "5000" into the "500" typed so far; letting the
    // text stand and refusing it when it is taken keeps the value last set instead.
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}
