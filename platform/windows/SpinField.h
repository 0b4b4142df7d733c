// A spin field: a whole number within a fixed range, step 1, no wrap-around, arrow keys
// step it, and numbers of four digits and more show a thousands separator (1,024).
//
// Typing is free; what was typed is taken when the field is left or Enter is pressed.
// A typed value outside the range, or no number at all, leaves the value last set.
// Full-width digits, as the input method types them, count as digits.
#pragma once

#include <QSpinBox>

class SpinField : public QSpinBox {
    Q_OBJECT

public:
    SpinField(int minimum, int maximum, QWidget* parent = nullptr);

    // Takes what is typed now, as leaving the field would.
    void Commit() { interpretText(); }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};
