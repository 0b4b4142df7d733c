/*
 * Tests CountSelection in its two modes. With CountMultiByte on it counts bytes, and with it off
 * it counts characters, and neither mode counts a CR LF pair. Results are checked against a table,
 * against independent formulas on random text, and against SelectionCounter fed in pieces. Another
 * test checks that StretchUnits lets a stretch added at either end of a selection contribute only
 * its own share, with CountOfUnits turning raw units into the count. The panel's wording is tested
 * last.
 */
#include "editing/logic/SelectionCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SjisTestSupport.h"
#include "editing/logic/CharClass.h"

namespace {

using editing::CountSelection;
using sjistest::Code;
using sjistest::Hex;

// Removes CR LF pairs in one left-to-right pass without rescanning. "\r\r\n\n" keeps the first CR,
// drops the pair at 1-2 and keeps the LF, giving "\r\n".
std::string WithoutCrLf(std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            // Advancing here and again in the loop header skips both bytes of the pair.
            ++i;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

TEST(SelectionCountTest, CountsInBothModes) {
    const struct {
        const char* what;
        std::string selection;
        long long bytes;       // CountMultiByte on
        long long characters;  // CountMultiByte off
    } cases[] = {
        {"two letters, CR LF, two letters", "ab\r\ncd", 4, 4},
        {"half-width ka and voiced mark", "\xB6\xDE", 2, 1},
        {"letter, tab, letter", "a\tb", 3, 2},
        {"one two-byte character", Code(0x82A0), 2, 1},
        {"lone CR and lone LF stay", "a\rb\n", 4, 3},
        {"pairs are taken left to right without rescanning", "\r\r\n\n", 2, 1},
        {"a kana and a mark that cannot join", "\xB1\xDE", 2, 2},
        {"a lead byte swallows CR, and the LF after it is still half of a pair",
         "\x82\r\n", 1, 0},
        {"lead byte before NUL", std::string("\x82\0", 2), 2, 1},
        {"lone lead byte at the end", "a\x82", 2, 1},
        {"kanji, kana, space", Code(0x8ABF) + "\xB1 ", 4, 3},
    };
    // Each selection is counted in both modes, so one row checks both the byte count and the
    // character count.
    for (const auto& c : cases) {
        EXPECT_EQ(CountSelection(c.selection, true), c.bytes) << c.what;
        EXPECT_EQ(CountSelection(c.selection, false), c.characters) << c.what;
    }
}

// For character counting, the expected value is half the byte length of the widened text after CR
// LF pairs are removed. For byte counting, it is the plain length after CR LF pairs are removed.
TEST(SelectionCountTest, HalfTheWidenedLengthWithoutCrLfOnRandomText) {
    sjistest::RandomSjis random(5);
    for (int round = 0; round < 10000; ++round) {
        // Even rounds use dense Shift_JIS-like text. Odd rounds use long runs of ASCII with the
        // odd special byte.
        const std::string text = round % 2 == 0 ? random.Text(24) : random.MostlyAscii(40);
        const auto widened = WithoutCrLf(editing::ToFullWidth(text));
        ASSERT_EQ(CountSelection(text, false), static_cast<long long>(widened.size() / 2))
            << Hex(text);
        ASSERT_EQ(CountSelection(text, true), static_cast<long long>(WithoutCrLf(text).size()))
            << Hex(text);
    }
}

TEST(SelectionCountTest, FeedingInPiecesSplitAnywhereGivesTheSameCount) {
    sjistest::RandomSjis random(9);
    for (int round = 0; round < 1000; ++round) {
        const std::string text = round % 2 == 0 ? random.Text(16) : random.MostlyAscii(30);
        for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1) {
            // cut2 falls anywhere in [cut1, size], so any of the three pieces may be empty.
            const std::size_t cut2 = cut1 + random.Below(text.size() - cut1 + 1);
            for (bool multiByte : {true, false}) {
                editing::SelectionCounter counter(multiByte);
                // Pieces are views of one string, so a lead byte or CR at the end of one piece
                // must be joined by the counter to the start of the next.
                std::string_view all(text);
                counter.Feed(all.substr(0, cut1));
                counter.Feed(all.substr(cut1, cut2 - cut1));
                counter.Feed(all.substr(cut2));
                ASSERT_EQ(counter.Count(), CountSelection(text, multiByte))
                    << Hex(text) << " cut at " << cut1 << ", " << cut2;
            }
        }
    }
}

// Text of whole characters, every lead byte with its second byte, as the editor holds it.
std::vector<std::string> RandomCharacters(sjistest::RandomSjis& random, std::size_t count) {
    // Every unit is a whole character. CR LF is one unit and NUL is one too, so no cut ever falls
    // inside a two-byte character.
    const std::string units[] = {"a",  " ",    "\t",          "\r\n",         "\r",
                                 "\n", "\xB6", "\xDE",        "\xDF",          "\xB1",
                                 "\xCA", Code(0x82A0), Code(0x8ABF), std::string(1, '\0')};
    std::vector<std::string> text;
    for (std::size_t i = 0; i < count; ++i) text.push_back(units[random.Below(std::size(units))]);
    return text;
}

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += chars[i];
    return out;
}

// Returns the counter's raw units rather than Count(). Raw units from different parts can be
// added, and CountOfUnits converts the total afterwards.
long long Units(const std::string& text, bool multiByte) {
    editing::SelectionCounter counter(multiByte);
    counter.Feed(text);
    return counter.Units();
}

// A selection [0, cut) grown by the stretch [cut, size), or [cut, size) by [0, cut): the
// count of the whole is the part's plus the stretch's share, read with one neighbour.
TEST(SelectionCountTest, AStretchAtEitherEndAddsItsOwnShare) {
    // Shown for a cut: "before" is the last whole character of the left part, and "after" is the
    // first of the right part. Either is empty at an end of the text.
    sjistest::RandomSjis random(17);
    for (int round = 0; round < 20000; ++round) {
        const auto chars = RandomCharacters(random, 1 + random.Below(12));
        const std::size_t size = chars.size();
        const std::size_t cut = random.Below(size + 1);
        for (bool multiByte : {true, false}) {
            const std::string all = Join(chars, 0, size);
            const long long whole = CountSelection(all, multiByte);
            const std::string before = cut > 0 ? chars[cut - 1] : "";
            const long long grownRight =
                Units(Join(chars, 0, cut), multiByte) +
                editing::StretchUnits(before, Join(chars, cut, size), "", multiByte);
            ASSERT_EQ(editing::CountOfUnits(grownRight, multiByte), whole)
                << Hex(all) << " cut at character " << cut;
            const std::string after = cut < size ? chars[cut] : "";
            const long long grownLeft =
                Units(Join(chars, cut, size), multiByte) +
                editing::StretchUnits("", Join(chars, 0, cut), after, multiByte);
            ASSERT_EQ(editing::CountOfUnits(grownLeft, multiByte), whole)
                << Hex(all) << " cut at character " << cut;
        }
    }
}

// The panel's words differ by mode: a full-width colon with CountMultiByte on.
TEST(SelectionCountTest, PanelText) {
    // The number is printed with no digit grouping, as 1234567 shows.
    EXPECT_EQ(editing::SelectionCountText(4, true), "選択文字数 ： 4");
    EXPECT_EQ(editing::SelectionCountText(1234567, false), "選択文字数 : 1234567");
}

}  // namespace
