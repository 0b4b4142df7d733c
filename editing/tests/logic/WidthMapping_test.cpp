/*
 * Tests the width conversions. ToFullWidth turns printable ASCII and half-width kana into their
 * full-width forms and joins a kana with a following sound mark only where a combined character
 * exists. ToHalfWidth undoes exactly those forms. Other bytes, including lone or NUL-followed lead
 * bytes, pass through unchanged. An exhaustive test over every lead-byte pair confirms that
 * ToHalfWidth changes exactly the codes ToFullWidth can produce, plus two extra codes. A random
 * test checks length bounds and that widening twice changes nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SjisTestSupport.h"
#include "editing/logic/CharClass.h"

namespace {

using editing::ToFullWidth;
using editing::ToHalfWidth;
using sjistest::Bytes;
using sjistest::Code;
using sjistest::Hex;
using sjistest::Utf8;

// The 63 single bytes from 0xA1 to 0xDF, the full half-width kana range.
std::string HalfWidthKana() {
    std::string s;
    for (int b = 0xA1; b <= 0xDF; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST(FullWidthTest, ExamplesOfTheConvertMenu) {
    EXPECT_EQ(ToFullWidth("abc"), Code(0x8281) + Code(0x8282) + Code(0x8283));
    EXPECT_EQ(ToHalfWidth(Code(0x8281) + Code(0x8282) + Code(0x8283)), "abc");
    EXPECT_EQ(ToFullWidth("\xB6\xDE"), Code(0x834B));  // ｶﾞ -> ガ
    EXPECT_EQ(ToHalfWidth(Code(0x834B)), "\xB6\xDE");
}

// All 95 printable ASCII bytes. Each becomes one two-byte character, so the widened length is
// exactly double.
TEST(FullWidthTest, EveryPrintableAsciiBecomesItsFullWidthForm) {
    std::string ascii;
    for (int c = 0x20; c <= 0x7E; ++c) ascii.push_back(static_cast<char>(c));
    const std::string full = ToFullWidth(ascii);
    EXPECT_EQ(Utf8(full),
              "　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
              "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿"
              "｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～");
    EXPECT_EQ(full.size(), 2 * ascii.size());
    EXPECT_EQ(ToHalfWidth(full), ascii);
    // The codes Windows gives the full-width forms that have more than one candidate.
    EXPECT_EQ(ToFullWidth("\"'\\~-"),
              Code(0xFA57) + Code(0xFA56) + Code(0x815F) + Code(0x8160) + Code(0x817C));
}

TEST(FullWidthTest, EveryHalfWidthKanaBecomesItsFullWidthForm) {
    const std::string full = ToFullWidth(HalfWidthKana());
    EXPECT_EQ(Utf8(full),
              "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
              "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
    EXPECT_EQ(ToHalfWidth(full), HalfWidthKana());
}

// Tries all 63 kana with each of the two marks, 126 pairs in all. A joined result is one two-byte
// character, and an unjoined one equals the two bytes widened separately.
TEST(FullWidthTest, SoundMarksJoinExactlyWhereTheVoicedKatakanaExists) {
    std::string joinedVoiced, joinedSemi;
    int separate = 0;
    for (int b = 0xA1; b <= 0xDF; ++b) {
        for (int mark : {0xDE, 0xDF}) {
            const std::string in = Bytes({b, mark});
            const std::string out = ToFullWidth(in);
            // A two-byte result means the pair joined. An unjoined pair widens to four bytes.
            if (out.size() == 2) {
                (mark == 0xDE ? joinedVoiced : joinedSemi) += out;
                EXPECT_EQ(ToHalfWidth(out), in) << Hex(in);
            } else {
                ++separate;
                EXPECT_EQ(out, ToFullWidth(Bytes({b})) + ToFullWidth(Bytes({mark}))) << Hex(in);
            }
        }
    }
    // ｳ (0xB3) comes before ｶ in the byte order, so ヴ leads.
    EXPECT_EQ(Utf8(joinedVoiced), "ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ");
    EXPECT_EQ(Utf8(joinedSemi), "パピプペポ");
    // 126 pairs less the 21 voiced and 5 semi-voiced forms leaves 100 that stay separate.
    EXPECT_EQ(separate, 2 * 63 - 21 - 5);
    // A mark after a kana that cannot take it stays separate. A mark after a pair that has already
    // joined also stays separate instead of joining a second time.
    EXPECT_EQ(Utf8(ToFullWidth("\xDC\xDE\xB6\xDE\xDE\xCA\xDF\xDE")), "ワ゛ガ゛パ゛");
}

TEST(FullWidthTest, LeavesEverythingElseAlone) {
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"two-byte characters", Code(0x8ABF) + Code(0x82A0) + Code(0x8341), ""},
        {"control characters", "\t\r\n\x7F\x1B", ""},
        {"undefined single bytes", "\x80\xA0\xFD\xFE\xFF", ""},
        {"a pair that is no character keeps its second byte, even a space", "\x82 ", ""},
        {"a lone lead byte at the end", "\x82", ""},
        {"a lead byte before NUL stays; the letter after is widened",
         std::string("\x82\0a", 3), std::string("\x82\0", 2) + Code(0x8281)},
    };
    for (const auto& c : cases) {
        // An empty expected string in the table means the input must come back unchanged.
        const std::string expected = c.out.empty() ? c.in : c.out;
        EXPECT_EQ(Hex(ToFullWidth(c.in)), Hex(expected)) << c.what;
    }
}

// Builds the map from every single byte in 0x20-0xDF, alone and followed by each mark, keeping
// only results that are one two-byte character.
TEST(HalfWidthTest, ChangesExactlyTheFullWidthFormsOverTheWholeCodeRange) {
    // Every full-width form ToFullWidth can produce, and what it came from.
    std::map<std::string, std::string> narrowOf;
    for (int b = 0x20; b <= 0xDF; ++b) {
        // A lone lead byte would not be a whole character, so lead bytes are skipped.
        if (cp932::isLeadByte(static_cast<unsigned char>(b))) continue;
        const std::string one = Bytes({b});
        if (ToFullWidth(one).size() == 2) narrowOf[ToFullWidth(one)] = one;
        for (int mark : {0xDE, 0xDF}) {
            const std::string two = Bytes({b, mark});
            if (ToFullWidth(two).size() == 2) narrowOf[ToFullWidth(two)] = two;
        }
    }
    ASSERT_EQ(narrowOf.size(), 95u + 63u + 26u);
    // The NEC copies of ＇ and ＂ decode to the same characters as FA56/FA57.
    narrowOf[Code(0xEEFB)] = "'";
    narrowOf[Code(0xEEFC)] = "\"";

    std::size_t changed = 0;
    // AllPairs lists each pair once, so counting the changed pairs shows that every recorded form
    // was met.
    for (std::uint16_t code : sjistest::AllPairs()) {
        const std::string in = Code(code);
        const std::string out = ToHalfWidth(in);
        const auto it = narrowOf.find(in);
        if (it == narrowOf.end()) {
            EXPECT_EQ(out, in) << Hex(in);
        } else {
            EXPECT_EQ(out, it->second) << Hex(in);
            ++changed;
        }
    }
    // If this count matched the map size but some form were missing, another pair would have had
    // to change, and the loop above would have failed on that pair.
    EXPECT_EQ(changed, narrowOf.size());
}

TEST(HalfWidthTest, KeepsWhatHasNoHalfWidthForm) {
    // ￥ ￣ ￠ ￡ ￢: their narrow forms are not in the code page; ヮヰヱヵヶ and
    // hiragana have no half-width forms; kanji and symbols stay too.
    for (std::uint16_t code : {0x818F, 0x8150, 0x8191, 0x8192, 0x81CA, 0x838E, 0x8390, 0x8391,
                               0x8395, 0x8396, 0x82AA, 0x82F1, 0x8ABF, 0x8199, 0x81A6}) {
        EXPECT_EQ(ToHalfWidth(Code(code)), Code(code)) << std::hex << code;
    }
    // A lone lead byte at the end, and a lead byte followed by NUL, are not characters and come
    // back unchanged.
    EXPECT_EQ(ToHalfWidth(std::string("\x82", 1)), "\x82");
    EXPECT_EQ(ToHalfWidth(std::string("\x82\0", 2)), std::string("\x82\0", 2));
}

TEST(WidthMappingTest, LengthBoundsAndRoundTripOnRandomText) {
    sjistest::RandomSjis random(3);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random.Text(20);
        const std::string full = ToFullWidth(text);
        // Widening at most doubles the length, and narrowing never makes the text longer.
        ASSERT_LE(full.size(), 2 * text.size()) << Hex(text);
        ASSERT_LE(ToHalfWidth(text).size(), text.size()) << Hex(text);
        // Widening is idempotent: nothing it produces is widened again.
        ASSERT_EQ(ToFullWidth(full), full) << Hex(text);
    }
}

}  // namespace
