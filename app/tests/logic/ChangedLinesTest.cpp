/*
 * Checks memo::ChangedLines against a table of text pairs. For each pair, the reported stretch
 * (start offset, old length, new length) must match the expected numbers. Replacing that stretch
 * of the old text with the same range of the new text must also rebuild the new text exactly. The
 * cases include changes that touch one byte of a two-byte character or split a CR LF, and there
 * the expected stretch still starts at a line start and runs through a line end.
 */
#include "app/logic/ChangedLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string oldText, newText;
    // from is one byte offset used in both texts, and the lengths count bytes from there. For
    // "OneLineInTheMiddle", from 4 skips "aa\r\n", oldLength 4 covers "bb\r\n" and newLength 5
    // covers "bXb\r\n".
    std::size_t from, oldLength, newLength;
};

class ChangedLinesTest : public testing::TestWithParam<Case> {};

TEST_P(ChangedLinesTest, FindsTheWholeLinesThatDiffer) {
    const Case& c = GetParam();
    const memo::ChangedStretch s = memo::ChangedLines(c.oldText, c.newText);
    EXPECT_EQ(s.from, c.from);
    EXPECT_EQ(s.oldLength, c.oldLength);
    EXPECT_EQ(s.newLength, c.newLength);
    // Splicing the new stretch into the old text gives the new text.
    std::string spliced = c.oldText;
    // The same s.from indexes both texts, so the bytes before it must be identical in both. For
    // "Same", from is 6 (the whole text) with both lengths 0, so nothing is replaced.
    spliced.replace(s.from, s.oldLength, c.newText.substr(s.from, s.newLength));
    EXPECT_EQ(spliced, c.newText);
}

// "\x93\x8C" is a two-byte character; "\x93\x41" shares its lead byte, "\x82\x8C" its trail.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangedLinesTest,
    testing::Values(
        Case{"Same", "a\r\nb\r\n", "a\r\nb\r\n", 6, 0, 0},
        Case{"BothEmpty", "", "", 0, 0, 0},
        Case{"FromEmpty", "", "ab\r\n", 0, 0, 4},
        Case{"ToEmpty", "ab\r\n", "", 0, 4, 0},
        Case{"OneLineInTheMiddle", "aa\r\nbb\r\ncc\r\n", "aa\r\nbXb\r\ncc\r\n", 4, 4, 5},
        Case{"LineAdded", "aa\r\ncc\r\n", "aa\r\nbb\r\ncc\r\n", 4, 0, 4},
        Case{"LineRemoved", "aa\r\nbb\r\ncc\r\n", "aa\r\ncc\r\n", 4, 4, 0},
        Case{"RepeatedLineAdded", "x\r\nx\r\n", "x\r\nx\r\nx\r\n", 6, 0, 3},
        Case{"AppendedToTheLastLine", "aa\r\nbb", "aa\r\nbbb", 4, 2, 3},
        Case{"SameLeadByte", "\x93\x8C\r\n", "\x93\x41\r\n", 0, 4, 4},
        Case{"SameTrailByte", "z\x93\x8C\r\n", "z\x82\x8C\r\n", 0, 5, 5},
        Case{"CrLfSplitByTheChange", "a\r\nb", "a\rX\nb", 0, 3, 4},
        Case{"FirstAndLastLines", "a\r\nm\r\nz", "A\r\nm\r\nZ", 0, 7, 7}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
