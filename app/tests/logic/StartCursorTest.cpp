/*
 * Tables CaretOffsetForStartCursor: a cursor from 0 to the length stays, one past the length goes
 * to the last line's start (10, 8, 11 gives 8), and a negative one becomes 0.
 */
#include "app/logic/StartCursor.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretOffsetForStartCursor, KeepsOffsetsInTheTextAndClampsTheRest) {
    struct Case {
        std::size_t length, lastLineStart;
        int32_t startCursor;
        std::size_t caret;
    };
    const Case cases[] = {
        {10, 8, 0, 0}, {10, 8, 5, 5}, {10, 8, 10, 10}, {10, 8, 11, 8}, {10, 8, 9999, 8},
        {8, 8, 99, 8}, {3, 0, 7, 0},  {0, 0, 3, 0},    {6, 4, -4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaretOffsetForStartCursor(c.length, c.lastLineStart, c.startCursor), c.caret)
            << c.length << "/" << c.lastLineStart << " @" << c.startCursor;
}

}  // namespace
