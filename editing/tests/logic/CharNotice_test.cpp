/*
 * Checks the notice for characters Shift_JIS cannot encode: the first is quoted with its U+ code,
 * the rest are only counted, and an empty list gives no text.
 */
#include "editing/logic/CharNotice.h"

#include <gtest/gtest.h>

namespace {

TEST(CharsWithoutCodeNotice, NamesTheFirstAndCountsTheRest) {
    struct Case {
        std::vector<char32_t> chars;
        std::string expected;
    };
    // Code points below U+1000 still print four hex digits, as U+00E9 and U+0085 show.
    const Case cases[] = {
        {{}, ""},
        {{0x1F600}, "Shift_JIS で保存できない文字「😀」(U+1F600) を「?」にしました"},
        {{0xE9}, "Shift_JIS で保存できない文字「é」(U+00E9) を「?」にしました"},
        {{0x4E02, 0x1F600, 0xE9}, "Shift_JIS で保存できない文字「丂」(U+4E02) ほか2文字 を「?」にしました"},
        // Not text one can see: the code point alone.
        {{0x85}, "Shift_JIS で保存できない文字(U+0085) を「?」にしました"},
        {{0xDC00}, "Shift_JIS で保存できない文字(U+DC00) を「?」にしました"},
    };
    for (const Case& c : cases) EXPECT_EQ(editing::CharsWithoutCodeNotice(c.chars), c.expected);
}

}  // namespace
