/*
 * Tests the case mappings over the whole Shift_JIS range: every two-byte code, every lone byte,
 * and mixed strings where second bytes or lone lead bytes could be taken for ASCII letters.
 */
#include <gtest/gtest.h>

#include "SjisTestSupport.h"
#include "editing/logic/CharClass.h"

namespace {

using editing::ToLowerSjis;
using editing::ToUpperSjis;
using sjistest::Bytes;
using sjistest::Code;
using sjistest::Hex;
using sjistest::Utf8;

// These are the lowercase letters the mapping should change, in code order: full-width Latin, then
// Greek, then Cyrillic with ё after е, as the code page orders them.
const char* const kSmall =
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
    "αβγδεζηθικλμνξοπρστυφχψω"
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
const char* const kCapital =
    "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

// Over every two-byte code, the ones the mapping changes, as display text in code order.
std::string ChangedCodes(std::string (*map)(std::string_view), std::string& mappedTo) {
    std::string changed;
    // Each code is mapped alone, so a result of any other length than two would mean a pair was
    // split or merged.
    for (std::uint16_t code : sjistest::AllPairs()) {
        const std::string in = Code(code);
        const std::string out = map(in);
        EXPECT_EQ(out.size(), 2u) << Hex(in);
        // Unchanged codes are skipped, and the rest build two parallel strings in which each
        // two-byte step of changed pairs with the same step of mappedTo.
        if (out == in) continue;
        changed += in;
        mappedTo += out;
    }
    return changed;
}

TEST(CaseMappingTest, TwoByteLettersOverTheWholeCodeRange) {
    std::string upper, lower;
    // Each direction must change exactly the set the other produces, which makes the two mappings
    // inverse over these letters.
    EXPECT_EQ(Utf8(ChangedCodes(ToUpperSjis, upper)), kSmall);
    EXPECT_EQ(Utf8(upper), kCapital);
    EXPECT_EQ(Utf8(ChangedCodes(ToLowerSjis, lower)), kCapital);
    EXPECT_EQ(Utf8(lower), kSmall);
}

TEST(CaseMappingTest, SingleBytesOverTheWholeRange) {
    for (int b = 0x00; b <= 0xFF; ++b) {
        const std::string in = Bytes({b});
        // Only ASCII a-z and A-Z shift by 32; lone lead bytes, half-width kana and controls stay.
        const int up = b >= 'a' && b <= 'z' ? b - 32 : b;
        const int down = b >= 'A' && b <= 'Z' ? b + 32 : b;
        EXPECT_EQ(ToUpperSjis(in), Bytes({up})) << b;
        EXPECT_EQ(ToLowerSjis(in), Bytes({down})) << b;
    }
}

TEST(CaseMappingTest, ChangesOnlyLettersAndKeepsTheByteLength) {
    const struct {
        const char* what;
        std::string in;
        std::string upper;
        std::string lower;
    } cases[] = {
        {"kanji and ASCII letters", Code(0x8ABF) + "ab" + Code(0x8E9A) + "Z",
         Code(0x8ABF) + "AB" + Code(0x8E9A) + "Z", Code(0x8ABF) + "ab" + Code(0x8E9A) + "z"},
        // ア is 83 41 and ヂ is 83 61: their second bytes must not be taken for A or a.
        {"second bytes that look like letters", Code(0x8341) + Code(0x8361),
         Code(0x8341) + Code(0x8361), Code(0x8341) + Code(0x8361)},
        {"a lead byte before NUL stays and the letter after it changes",
         std::string("\x82\0a", 3), std::string("\x82\0A", 3), std::string("\x82\0a", 3)},
        // 88 61 is no character: the pair stays, the letter after it is free.
        {"a lead byte takes the next letter as its partner", "\x88" "aA", "\x88" "aA",
         "\x88" "aa"},
        {"half-width kana have no case", "\xB1\xB6", "\xB1\xB6", "\xB1\xB6"},
    };
    // Both mappings run on each input. In "\x88aA", 88 takes 'a' as its partner and keeps it, so
    // only the free 'A' lowers.
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(ToUpperSjis(c.in)), Hex(c.upper)) << c.what;
        EXPECT_EQ(Hex(ToLowerSjis(c.in)), Hex(c.lower)) << c.what;
    }
}

}  // namespace
