// The bounds of what the editor takes: the memory at hand and the longest line.
#include <gtest/gtest.h>

#include "app/logic/MemoLimits.h"

namespace {

TEST(MemoLimits, SizeAgainstTheMemoryAtHand) {
    const std::uint64_t mb = 1ull << 20;
    EXPECT_EQ(LargestMemoFor(0), kLargestMemo);  // unknown: the fixed bound
    EXPECT_EQ(LargestMemoFor(800 * mb), 100 * mb);
    EXPECT_EQ(LargestMemoFor(64ull << 30), kLargestMemo);
    EXPECT_EQ(FitOfSize(100 * mb, 800 * mb), MemoFit::Fits);
    EXPECT_EQ(FitOfSize(100 * mb + 1, 800 * mb), MemoFit::TooLarge);
    EXPECT_EQ(FitOfSize(1ull << 30, 0), MemoFit::TooLarge);  // the 1 GB sparse file
}

TEST(MemoLimits, LongestLineCountsBytesBetweenLineEnds) {
    EXPECT_EQ(LongestLine(""), 0u);
    EXPECT_EQ(LongestLine("abc"), 3u);
    EXPECT_EQ(LongestLine("ab\r\nabcd\rx\nabc"), 4u);
    const std::string fits(kLongestLine, 'a'), over(kLongestLine + 1, '\0');
    EXPECT_EQ(FitOfText(fits + "\r\n" + fits, 0), MemoFit::Fits);
    EXPECT_EQ(FitOfText("x\r\n" + over, 0), MemoFit::LineTooLong);
}

// The longest line wherever it lies against the 64-byte blocks: lines of every length
// up to 140, each ended by CR LF, CR or LF, behind every shift of the start.
TEST(MemoLimits, LongestLineAtEveryAlignment) {
    const char* const ends[] = {"\r\n", "\r", "\n"};
    for (std::size_t shift = 0; shift < 66; ++shift)
        for (std::size_t len = 0; len <= 140; ++len)
            for (const char* end : ends) {
                const std::string text = std::string(shift, 's') + end + std::string(len, '\x8D') +
                                         end + "tail";
                EXPECT_EQ(LongestLine(text), std::max<std::size_t>({shift, len, 4}))
                    << shift << " " << len;
            }
}

}  // namespace
