// The bounds of what the editor takes: the memory at hand.
#include <gtest/gtest.h>

#include "app/logic/MemoLimits.h"

namespace {

TEST(MemoLimits, SizeAgainstTheMemoryAtHand) {
    const std::uint64_t mb = 1ull << 20;
    EXPECT_EQ(LargestMemoFor(0), kLargestMemo);  // unknown: the fixed bound
    EXPECT_EQ(LargestMemoFor(800 * mb), 100 * mb);
    EXPECT_EQ(LargestMemoFor(64ull << 30), kLargestMemo);
    EXPECT_EQ(FitOfSize(100 * mb, 800 * mb), MemoFit::Fits);
    // A memo that grew past the bound by typing still opens.
    EXPECT_EQ(FitOfSize(100 * mb + kTypingMargin, 800 * mb), MemoFit::Fits);
    EXPECT_EQ(FitOfSize(100 * mb + kTypingMargin + 1, 800 * mb), MemoFit::TooLarge);
    EXPECT_EQ(FitOfSize(1ull << 30, 0), MemoFit::TooLarge);  // the 1 GB sparse file
}

// A memo the program wrote must open again, however long its lines: only its size counts.
TEST(MemoLimits, LinesOfAnyLengthFitWithinTheSize) {
    const std::uint64_t mb = 1ull << 20;
    const std::string oneLine(3 * mb, 'a');
    EXPECT_EQ(FitOfText(oneLine, 0), MemoFit::Fits);
    EXPECT_EQ(FitOfText("x\r\n" + oneLine, 32 * mb), MemoFit::Fits);
    EXPECT_EQ(FitOfText(oneLine, 8 * mb), MemoFit::TooLarge);
}

}  // namespace
