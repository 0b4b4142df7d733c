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

QValidator::State SpinField::validate(QString& text, int& pos) const {
    QValidator::State state = QSpinBox::validate(text, pos);
    // Refusing the keystroke would turn "5000" into the "500" typed so far; letting the
    // text stand and refusing it when it is taken keeps the value last set instead.
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}
