/*
 * Tests the hiragana and katakana mappings over every two-byte code: which codes change and to
 * what, and that each mapping undoes the other. It also checks that kanji, half-width kana, ASCII,
 * marks shared by both scripts and lone bytes are left alone.
 */
#include <gtest/gtest.h>

#include "SjisTestSupport.h"
#include "editing/logic/CharClass.h"

namespace {

using editing::ToHiragana;
using editing::ToKatakana;
using sjistest::Code;
using sjistest::Hex;
using sjistest::Utf8;

// Hiragana in code order; the katakana at the same position in kKatakana is its image, so the two
// strings map onto each other character by character.
const char* const kHiragana =
    "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとど"
    "なにぬねのはばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん";
const char* const kKatakana =
    "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトド"
    "ナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲン";

// This is the same collection as in the case-mapping tests: the changed codes and their images in
// code order, each checked to stay two bytes long.
std::string Changed(std::string (*map)(std::string_view), std::string& mappedTo) {
    std::string changed;
    for (std::uint16_t code : sjistest::AllPairs()) {
        const std::string in = Code(code);
        const std::string out = map(in);
        EXPECT_EQ(out.size(), 2u) << Hex(in);
        if (out == in) continue;
        changed += in;
        mappedTo += out;
    }
    return changed;
}

TEST(KanaMappingTest, HiraganaToKatakanaOverTheWholeCodeRange) {
    std::string to;
    // The iteration marks sit in the symbol row, before the kana in code order.
    EXPECT_EQ(Utf8(Changed(ToKatakana, to)), std::string("ゝゞ") + kHiragana);
    EXPECT_EQ(Utf8(to), std::string("ヽヾ") + kKatakana);
}

TEST(KanaMappingTest, KatakanaToHiraganaOverTheWholeCodeRange) {
    std::string to;
    EXPECT_EQ(Utf8(Changed(ToHiragana, to)), std::string("ヽヾ") + kKatakana);
    EXPECT_EQ(Utf8(to), std::string("ゝゞ") + kHiragana);
}

TEST(KanaMappingTest, EachIsTheInverseOfTheOtherOnItsOwnScript) {
    for (std::uint16_t code : sjistest::AllPairs()) {
        const std::string in = Code(code);
        const std::string kata = ToKatakana(in);
        // Only changed codes are round-tripped, so katakana with no hiragana partner, such as ヴ,
        // never enter this check.
        if (kata != in) EXPECT_EQ(ToHiragana(kata), in) << Hex(in);
        const std::string hira = ToHiragana(in);
        if (hira != in) EXPECT_EQ(ToKatakana(hira), in) << Hex(in);
    }
}

TEST(KanaMappingTest, ChangesOnlyTheKana) {
    const struct {
        const char* what;
        std::string in;
        std::string katakana;
        std::string hiragana;
    } cases[] = {
        {"hiragana between kanji", Code(0x8ABF) + Code(0x82A9) + Code(0x8E9A),
         Code(0x8ABF) + Code(0x834A) + Code(0x8E9A), Code(0x8ABF) + Code(0x82A9) + Code(0x8E9A)},
        // ヴ ヵ ヶ have no hiragana in the code page; ・ ー ゛ ゜ belong to both scripts.
        {"katakana without a partner and shared marks",
         Code(0x8394) + Code(0x8395) + Code(0x8396) + Code(0x8145) + Code(0x815B) +
             Code(0x814A) + Code(0x814B),
         "", ""},
        {"half-width katakana and ASCII", "\xB1\xB6\xDE" "abc", "", ""},
        {"a lone lead byte and NUL", std::string("\x82\0\x82", 3), "", ""},
    };
    // An empty expected string means the input must come back byte for byte. In the last case, 82
    // stands alone before the NUL and again at the end, so nothing pairs.
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(ToKatakana(c.in)), Hex(c.katakana.empty() ? c.in : c.katakana)) << c.what;
        EXPECT_EQ(Hex(ToHiragana(c.in)), Hex(c.hiragana.empty() ? c.in : c.hiragana)) << c.what;
    }
}

}  // namespace
