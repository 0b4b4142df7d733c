// Display breaks: where they go into long lines, and that taking them out gives back the
// text exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/logic/DisplayBreaks.h"

namespace {

using display::kPieceChars;

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

std::size_t Chars(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Every piece of every line holds at most kPieceChars characters; no break stands next to
// a line end or inside a character; no piece is empty.
void ExpectWellPieced(const std::string& pieced) {
    // run counts the characters since the last break or line end, so each piece is measured on its
    // own.
    std::size_t run = 0;
    for (std::size_t i = 0; i < pieced.size(); ++i) {
        const char c = pieced[i];
        // Before resetting the run, the checks make sure the piece ahead is not empty and that the
        // next byte is neither CR nor a continuation byte. This way no break splits a character or
        // sits just before CR LF.
        if (display::IsBreak(pieced, i, '\0')) {
            ASSERT_GT(run, 0u) << i;
            ASSERT_LT(i + 1, pieced.size()) << "a break at the end";
            ASSERT_NE(pieced[i + 1], '\r') << i;
            ASSERT_NE(static_cast<unsigned char>(pieced[i + 1]) & 0xC0, 0x80) << i;
            run = 0;
        } else if (c == '\r' || c == '\n') {
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Asserting before the increment lets a piece reach exactly kPieceChars characters but
            // no more.
            ASSERT_LT(run, kPieceChars) << i;
            ++run;
        }
    }
}

struct Case {
    const char* name;
    std::string text;
    std::size_t breaks;
};

class Pieces : public testing::TestWithParam<Case> {};

TEST_P(Pieces, CutLongLinesOnlyAndComeOutAgainWhole) {
    const Case& c = GetParam();
    std::string pieced;
    display::Piecer().Append(c.text, pieced);
    ExpectWellPieced(pieced);
    EXPECT_EQ(display::CountBreaks(pieced, '\0'), c.breaks);
    EXPECT_EQ(display::WithoutBreaks(pieced, '\0'), c.text);
    // Fed in small parts, the carried run gives the same pieces.
    std::string inParts;
    display::Piecer piecer;
    // Feeds the text in 1000-byte slices, which can cut a three-byte kanji between calls. The one
    // Piecer carries its run across the calls and must give the same output as a single call.
    for (std::size_t at = 0; at < c.text.size(); at += 1000) {
        std::size_t end = std::min(c.text.size(), at + 1000);
        piecer.Append(std::string_view(c.text).substr(at, end - at), inParts);
    }
    EXPECT_EQ(inParts, pieced);
}

const std::string kKanji = "\xE6\xBC\xA2";  // three bytes of UTF-8

// A line end resets the run, so ExactlyOnePiece and LineEndRightAtTheCut need no break.
// SeveralLongLines needs two breaks for each line of 3 * kPieceChars characters, six in all.
INSTANTIATE_TEST_SUITE_P(
    Table, Pieces,
    testing::Values(
        Case{"Empty", "", 0},
        Case{"ShortLines", "abc\r\ndef\r\n", 0},
        Case{"ExactlyOnePiece", Repeat("a", kPieceChars) + "\r\n" + Repeat("b", kPieceChars), 0},
        Case{"OneOver", Repeat("a", kPieceChars + 1), 1},
        Case{"OneOverBeforeALineEnd", Repeat("a", kPieceChars + 1) + "\r\nz", 1},
        Case{"LineEndRightAtTheCut", Repeat("a", kPieceChars) + "\r\n" + Repeat("a", kPieceChars) + "\r\n", 0},
        Case{"KanjiAcrossTheCut", Repeat(kKanji, 2 * kPieceChars + 5), 2},
        Case{"EscapesAcrossTheCut", Repeat("\xF3\xB0\x82\x80", kPieceChars + 1), 1},
        Case{"SeveralLongLines", Repeat(Repeat("x", 3 * kPieceChars) + "\r\n", 3), 6},
        Case{"MixedWidths", Repeat("a" + kKanji + "\xEF\xBD\xB6", 5000), 3}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Pieces, TheCaretKeepsItsCharacter) {
    const std::string text = Repeat("ab" + kKanji, kPieceChars);  // 3 * kPieceChars characters
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        std::size_t caret = rng() % (text.size() + 1);
        while (caret < text.size() && (static_cast<unsigned char>(text[caret]) & 0xC0) == 0x80) ++caret;
        const std::size_t before = caret;
        std::string pieced;
        // Append moves caret to the same character's place in the pieced text.
        display::Piecer().Append(text, pieced, &caret);
        // The same characters lie before the caret once the breaks are taken out.
        EXPECT_EQ(display::WithoutBreaks(pieced.substr(0, caret), '\0'), text.substr(0, before));
    }
}

TEST(Pieces, TheRunAtTheEndCarriesOn) {
    const std::string first = Repeat("a", kPieceChars - 10);
    EXPECT_EQ(display::RunAtEnd(first), kPieceChars - 10);
    EXPECT_EQ(display::RunAtEnd("xy\r\n" + Repeat(kKanji, 7)), 7u);
    // For an unbroken run of three pieces' worth of text, RunAtEnd gives kPieceChars, not 3 *
    // kPieceChars. For kanji after CR LF it counts characters, not bytes, giving 7.
    EXPECT_EQ(display::RunAtEnd(Repeat("a", 3 * kPieceChars)), kPieceChars);
    std::string pieced = first;
    // Starting from the run left in first, 20 more characters reach kPieceChars + 10, so exactly
    // one break goes in.
    display::Piecer(display::RunAtEnd(first)).Append(Repeat("b", 20), pieced);
    ExpectWellPieced(pieced);
    EXPECT_EQ(display::CountBreaks(pieced, '\0'), 1u);
}

struct BreakCase {
    const char* text;
    char before;
    std::size_t breaks;
    const char* stripped;
};

TEST(Pieces, OnlyALoneLineFeedIsABreak) {
    // before is the byte just ahead of text. An LF is a break only when no CR precedes it, whether
    // that CR lies in text or is before.
    const BreakCase cases[] = {
        {"a\r\nb", '\0', 0, "a\r\nb"},
        {"a\nb", '\0', 1, "ab"},
        {"\nb", '\r', 0, "\nb"},  // the LF of a CR LF whose CR comes before the text
        {"\nb", 'x', 1, "b"},
        {"\r\n\n", '\0', 1, "\r\n"},
        {"\x82\n\x82", '\0', 1, "\x82\x82"},  // Shift_JIS bytes: no character holds an LF
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(display::CountBreaks(c.text, c.before), c.breaks) << c.text;
        std::string s = c.text;
        display::StripBreaks(s, c.before);
        EXPECT_EQ(s, c.stripped) << c.text;
    }
}

TEST(Pieces, LoneLineEndsFromOutsideBecomeCrLf) {
    // Each lone CR and each lone LF becomes CR LF. LF followed by CR counts as two line ends, so d
    // LF CR e becomes d CR LF CR LF e.
    EXPECT_EQ(display::CrLfLineEnds("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(display::CrLfLineEnds("\r"), "\r\n");
    EXPECT_EQ(display::CrLfLineEnds(""), "");
}

}  // namespace
