// Numbers typed into a spin field, as a user with the input method on types them.
#include "platform/windows/SpinField.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Key by key, each carrying its text, as an input method's direct keys arrive.
void Type(QWidget& field, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &release);
    }
}

TEST(SpinField, FullWidthDigitsAreDigits) {
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {
        {"５８７", 587},
        {"４２５１１", 42511},
        {"６５，５３５", 65535},
        {"1２3", 123},
        {"７０００００", 25},  // out of range: the value last set stays
        {"ａｂｃ", 25},        // no number
    };
    for (const Case& c : cases) {
        SpinField field(1, 65535);
        field.setValue(25);
        field.selectAll();
        Type(field, QString::fromUtf8(c.typed));
        field.Commit();
        EXPECT_EQ(field.value(), c.expected) << c.typed;
    }
}

}  // namespace
