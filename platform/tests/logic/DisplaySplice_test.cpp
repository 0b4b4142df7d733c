// Byte replacements planned on the display text: afterwards the display is exactly what
// decoding the new bytes shows, however the replacements cut or join characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplaySplice.h"
#include "platform/logic/OffsetWalk.h"
#include "platform/tests/logic/Cp932TestSupport.h"

using cp932_test::bytes;

namespace {

struct Applied {
    std::string display;
    std::size_t caret = 0;  // after the last edit
};

// Applies the edits in order, each given in offsets of the original display. shift carries the
// growth of the edits already applied, so the edits must come in ascending order and must not
// overlap. Example: "abcd" with {1,2,"XY",caret 2} then {3,4,"",caret 0} gives "aXYcd" with shift
// 1, then "aXYc" with the caret at 3+1+0 = 4.
Applied Apply(const std::string& display, const std::vector<cp932::DisplayEdit>& edits) {
    Applied a{display, 0};
    long shift = 0;
    for (const cp932::DisplayEdit& d : edits) {
        a.display.replace(d.from + shift, d.to - d.from, d.utf8);
        a.caret = d.from + shift + d.caret;
        // Both sizes are cast to long before subtracting, so an edit that shrinks the text makes
        // shift negative rather than wrapping.
        shift += static_cast<long>(d.utf8.size()) - static_cast<long>(d.to - d.from);
    }
    return a;
}

// Replaces byte ranges of sjis through the display text; checks the display against a
// fresh decode and returns the new bytes.
std::string Splice(const std::string& sjis, const std::vector<cp932::ByteRange>& ranges,
                   const std::string& with, std::size_t* caretOffset = nullptr) {
    const std::string display = cp932::decode(sjis);
    // The byte ranges are offsets into sjis. EditsOfRanges turns them into edits on the display,
    // and PlanDisplayEdits reworks those edits before Apply uses them.
    const auto plan = cp932::PlanDisplayEdits(display, cp932::EditsOfRanges(display, {}, ranges, with));
    const Applied a = Apply(display, plan);
    const std::string result = cp932::encode(a.display);
    // This is the check that matters: the edited display must be exactly what decoding the encoded
    // bytes shows.
    EXPECT_EQ(a.display, cp932::decode(result));
    // The caret is a display offset. Encoding the display up to it turns it into a byte offset in
    // the result.
    if (caretOffset) *caretOffset = cp932::encodedLength(std::string_view(a.display).substr(0, a.caret));
    return result;
}

// Each expected Place pairs an offset into the decoded UTF-8 text with one into the bytes. ア is
// three bytes shown and two stored, so just after it lies at 4 and 3. Previous() then steps back
// to the start of the character just passed.
TEST(OffsetWalk, PlacesBeforeAndAfterAnOffsetInsideACharacter) {
    const std::string shown = cp932::decode(bytes({'a', 0x83, 0x41, 'b'}));  // aアb
    cp932::OffsetWalk walk(shown);
    EXPECT_EQ(walk.Before(2), (cp932::Place{1, 1}));
    EXPECT_EQ(walk.After(2), (cp932::Place{4, 3}));
    EXPECT_EQ(walk.Previous(), (cp932::Place{1, 1}));
    EXPECT_EQ(walk.After(9), (cp932::Place{5, 4}));  // beyond: the end
    EXPECT_TRUE(walk.AtEnd());
}

// The faults: a find text ending in a lone lead byte replaced the whole character.
TEST(DisplaySplice, Fixtures) {
    struct Case {
        const char* name;
        std::string sjis;
        std::vector<cp932::ByteRange> ranges;
        std::string with;
        std::string result;
        std::size_t caret;
    };
    // For example, in the first case the two ranges take the lead bytes and leave the trail bytes
    // 0x41 standing alone as "A", giving "xAxA". The caret is 3, after the last x. In "lead byte
    // given to a second byte" the new 0x83 pairs with the following A, so the caret is 2: it lies
    // after the joined character, not after the inserted byte.
    const Case cases[] = {
        {"lead byte of each of two characters", bytes({0x83, 0x41, 0x83, 0x41}), {{0, 1}, {2, 3}},
         "x", "xAxA", 3},
        {"second halves", bytes({0x83, 0x41, 0x83, 0x41}), {{1, 2}, {3, 4}}, "z",
         bytes({0x83, 'z', 0x83, 'z'}), 4},
        {"lead byte given to a second byte", "xA", {{0, 1}}, bytes({0x83}), bytes({0x83, 'A'}), 2},
        {"pairing shifts along a run", bytes({'x', 0x83, 0x83, 0x83, 0x41}), {{0, 1}},
         bytes({0x83}), bytes({0x83, 0x83, 0x83, 0x83, 0x41}), 2},
        {"lone lead joins what replaces the line end", bytes({0x83, '\r', '\n', 'A'}), {{1, 3}}, "",
         bytes({0x83, 'A'}), 2},
        {"lone lead stays before a line end", bytes({'a', 0x83, '\r', '\n'}), {{0, 1}}, "b",
         bytes({'b', 0x83, '\r', '\n'}), 1},
        {"ranges sharing a character", bytes({0x83, 0x83, 0x83, 0x41}), {{0, 1}, {1, 2}}, "y",
         bytes({'y', 'y', 0x83, 0x41}), 2},
        {"insertion inside a character", bytes({0x82, 0xA0}), {{1, 1}}, "-",
         bytes({0x82, '-', 0xA0}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t caret = 0;
        EXPECT_EQ(Splice(c.sjis, c.ranges, c.with, &caret), c.result);
        EXPECT_EQ(caret, c.caret);
    }
}

// Draws uniformly from a fixed pool of sixteen bytes, so that short random strings often hit line
// ends and bytes that pair up. 'A' and 0x41 are the same byte, so that byte comes up twice as
// often as the others.
unsigned char AwkwardByte(std::mt19937& rng) {
    static const unsigned char kBytes[] = {0x00, '\r', '\n', 'A', 0x41, 0x83, 0x81, 0xE0,
                                           0xFC, 0x9F, 0x80, 0xA0, 0xFD, 0xB6, 0x40, 0x7F};
    return kBytes[rng() % std::size(kBytes)];
}

std::string AwkwardBytes(std::mt19937& rng, std::size_t maxLength) {
    // The length is uniform over 0..maxLength inclusive, so empty strings occur too.
    std::string s(rng() % (maxLength + 1), '\0');
    for (char& c : s) c = static_cast<char>(AwkwardByte(rng));
    return s;
}

TEST(DisplaySplice, RandomReplacementsMatchAFreshDecode) {
    std::mt19937 rng(8);
    for (int n = 0; n < 20000; ++n) {
        const std::string sjis = AwkwardBytes(rng, 24);
        std::vector<std::size_t> cuts;
        // Up to four cuts, sorted. Cuts k and k+1 pair into a range, an odd last cut is dropped,
        // and equal cuts make an empty range, which is an insertion.
        for (int k = static_cast<int>(rng() % 5); k > 0; --k) cuts.push_back(rng() % (sjis.size() + 1));
        std::sort(cuts.begin(), cuts.end());
        std::vector<cp932::ByteRange> ranges;
        for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) ranges.push_back({cuts[k], cuts[k + 1]});
        const std::string with = AwkwardBytes(rng, 3);
        std::string expected;
        std::size_t copied = 0, caret = 0;
        // The expectation is plain byte splicing. For example, "abcd" with ranges {1,2},{3,3} and
        // with "X" gives "aXcXd", with caret 4 after the last X.
        for (const auto& r : ranges) {
            expected += sjis.substr(copied, r.start - copied) + with;
            caret = expected.size();
            copied = r.end;
        }
        expected += sjis.substr(copied);
        // With fewer than two cuts there is no range, so nothing is spliced. The expectation is
        // still built so that the random sequence stays the same.
        if (ranges.empty()) continue;
        std::size_t gotCaret = 0;
        ASSERT_EQ(Splice(sjis, ranges, with, &gotCaret), expected) << n;
        // The caret stands right after the last new byte, or after the character it joined.
        const std::string shown = cp932::decode(expected);
        // After() moves an offset that falls inside a character to that character's end. This
        // covers a last replacement that ends in a byte which pairs with the byte after it.
        ASSERT_EQ(gotCaret, cp932::OffsetWalk(shown).After(caret).offset) << n;
    }
}

// A stretch that starts at offset 10 of its text: the ranges are offsets of the text.
TEST(ReplaceInStretch, ReplacesEveryRangeAndTellsWhereTheLastEnds) {
    struct Case {
        const char* name;
        std::vector<cp932::ByteRange> ranges;
        std::string with, expected;
        std::size_t afterLast;
    } cases[] = {
        {"longer", {{10, 11}, {13, 14}, {15, 16}}, "xy", "xybcxydxy", 9},
        {"to nothing", {{10, 11}, {13, 14}}, "", "bcde", 2},
        {"whole stretch", {{10, 16}}, "z", "z", 1},
        {"ranges side by side", {{11, 12}, {12, 13}}, "-", "a--ade", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t afterLast = 99;
        // "abcade" stands at offset 10, so {10,11} is its first 'a'. In the "longer" case the
        // three ranges take 'a', 'a' and 'e', giving "xy"+"bc"+"xy"+"d"+"xy". afterLast 9 is the
        // end of the last "xy" in the result; 99 is preset so that a call which never writes
        // afterLast fails.
        EXPECT_EQ(cp932::ReplaceInStretch("abcade", 10, c.ranges, c.with, &afterLast), c.expected);
        EXPECT_EQ(afterLast, c.afterLast);
    }
}

}  // namespace
