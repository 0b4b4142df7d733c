#include "platform/windows/SpinField.h"

#include <QLocale>

SpinField::SpinField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setSingleStep(1);
    setWrapping(false);
    setGroupSeparatorShown(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);  // the value changes when the typing is done, not per key
}

// Any number may be typed, in range or not; only one in range is taken. Whatever else
// is typed stays unfinished, and leaving the field brings the last value back.
QValidator::State SpinField::validate(QString& text, int&) const {
    QString digits = text;
    digits.remove(locale().groupSeparator());
    bool ok = false;
    const long long value = locale().toLongLong(digits, &ok);
    if (ok && value >= minimum() && value <= maximum()) return QValidator::Acceptable;
    return QValidator::Intermediate;
}
