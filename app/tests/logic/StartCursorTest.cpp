#include "app/logic/StartCursor.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretOffsetForStartCursor, KeepsOffsetsInTheTextAndClampsTheRest) {
    struct Case {
        const char* text;
        int32_t startCursor;
        std::size_t caret;
    };
    const Case cases[] = {
        {"ab\r\ncd\r\nef", 0, 0},   {"ab\r\ncd\r\nef", 5, 5},   {"ab\r\ncd\r\nef", 10, 10},
        {"ab\r\ncd\r\nef", 11, 8},  {"ab\r\ncd\r\nef", 9999, 8}, {"ab\r\ncd\r\n", 99, 8},
        {"abc", 7, 0},              {"", 3, 0},                 {"ab\r\ncd", -4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaretOffsetForStartCursor(c.text, c.startCursor), c.caret)
            << c.text << " @" << c.startCursor;
}

}  // namespace
