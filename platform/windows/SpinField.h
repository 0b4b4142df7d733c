// A numeric field of a dialog: a whole number within a fixed range, step 1, no wrap-around,
// arrow keys step it, a thousands separator from four digits on. A typed number outside
// the range, or no number at all, leaves the value last set when the field is left.
#pragma once

#include <QSpinBox>

class SpinField : public QSpinBox {
public:
    SpinField(int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
};
