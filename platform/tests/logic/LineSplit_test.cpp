// Line ends found 64 bytes at a time, wherever they lie against those blocks.
#include <gtest/gtest.h>

#include "platform/logic/LineSplit.h"

namespace {

// shift runs 0..65 and len runs 0..70, which moves the head's CR LF and the tested line end across
// every offset of a 64-byte block and past its edge. For example, shift 62 puts the CR at 62 and
// the LF at 63, so the line starts at 64.
TEST(LineSplit, OnlyCrLfLineEndsAtEveryAlignment) {
    struct Case {
        const char* end;
        bool onlyCrLf;
    };
    const Case cases[] = {{"\r\n", true}, {"\r", false}, {"\n", false}, {"\n\r", false},
                          {"\r\n\r\n", true}, {"\r\r\n", false}};
    for (std::size_t shift = 0; shift < 66; ++shift)
        for (std::size_t len = 0; len <= 70; ++len)
            for (const Case& c : cases) {
                const std::string line(len, '\x8D');
                const std::string head = std::string(shift, 's') + "\r\n" + line;
                EXPECT_EQ(linesplit::HasOnlyCrLfLineEnds(head + c.end + "tail"), c.onlyCrLf)
                    << shift << " " << len << " " << c.end;
                EXPECT_EQ(linesplit::HasOnlyCrLfLineEnds(head + c.end), c.onlyCrLf);  // at the end
                // Searching from just past the head's CR LF must stop at the first byte of c.end,
                // which is at shift+2+len, whatever kind of line end c.end is.
                EXPECT_EQ(linesplit::FindLineEndByte(head + c.end, shift + 2),
                          shift + 2 + len);
            }
    EXPECT_TRUE(linesplit::HasOnlyCrLfLineEnds(""));
    EXPECT_TRUE(linesplit::HasOnlyCrLfLineEnds("no line end at all"));
    // Text without CR or LF gives kNone.
    EXPECT_EQ(linesplit::FindLineEndByte("abcdefghijkl", 0), linesplit::kNone);
}

}  // namespace
