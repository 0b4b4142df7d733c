// Every JIS X 0208 code point through JIS and EUC-JP and back, with the Shift_JIS, JIS and
// EUC-JP forms taken from the encodings' row/cell definitions rather than from the
// component's own arithmetic.
#include <gtest/gtest.h>

#include <random>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::hex;

namespace {

// Shift_JIS of row r, cell c (both 1..94).
std::string sjisOf(int r, int c) {
    const int s1 = (r + 1) / 2 + (r <= 62 ? 0x80 : 0xC0);
    const int s2 = r % 2 == 1 ? c + 0x3F + (c >= 64 ? 1 : 0) : c + 0x9E;
    return {static_cast<char>(s1), static_cast<char>(s2)};
}

std::string pairOf(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

TPzConv converter(TJisByteCodeType end, TJisKanaConvType kana) {
    TPzConv conv;
    conv.JisByteCodeType = end;
    conv.JisKanaConvType = kana;
    return conv;
}

TEST(RoundTrip, EveryCodeOfTheGridAlone) {
    const TPzConv conv = converter(btAscii, ktNone);
    for (int r = 1; r <= 94; ++r)
        for (int c = 1; c <= 94; ++c) {
            const std::string sjis = sjisOf(r, c);
            const std::string jis = "\x1B$B" + pairOf(r + 0x20, c + 0x20) + "\x1B(B";
            const std::string euc = pairOf(r + 0xA0, c + 0xA0);
            ASSERT_EQ(hex(conv.SJisToJis(sjis)), hex(jis)) << r << "-" << c;
            ASSERT_EQ(hex(conv.SJisToEuc(sjis)), hex(euc)) << r << "-" << c;
            ASSERT_EQ(hex(TPzConv::JisToSJis(jis)), hex(sjis)) << r << "-" << c;
            ASSERT_EQ(hex(TPzConv::EucToSJis(euc)), hex(sjis)) << r << "-" << c;
        }
}

// Random lines of grid characters, ASCII and (for EUC-JP, and for JIS where they pass as
// one-byte data) half-width katakana, long enough to cross the converters' internal blocks.
std::string randomText(std::mt19937& rng, std::size_t length, bool withHalfWidthKana) {
    std::uniform_int_distribution<int> kind(0, 9), cell(1, 94), ascii(0x20, 0x7E), kana(0xA1, 0xDF);
    std::string s;
    while (s.size() < length) {
        const int k = kind(rng);
        if (k < 5)
            s += sjisOf(cell(rng), cell(rng));
        else if (k < 8)
            s += static_cast<char>(ascii(rng));
        else if (k == 8)
            s += "\r\n";
        else if (withHalfWidthKana)
            s += static_cast<char>(kana(rng));
    }
    return s;
}

TEST(RoundTrip, MixedTextUnderNoKanaStep) {
    std::mt19937 rng(2024);
    for (std::size_t length : {1u, 7u, 100u, 16383u, 16385u, 70000u}) {
        for (auto end : {btAscii, btRoman}) {
            const TPzConv conv = converter(end, ktNone);
            const std::string s = randomText(rng, length, true);
            EXPECT_EQ(TPzConv::JisToSJis(conv.SJisToJis(s)), s) << length;
            EXPECT_EQ(TPzConv::EucToSJis(conv.SJisToEuc(s)), s) << length;
        }
    }
}

// With a kana step the half-width katakana come back widened, exactly as HanToZen or
// HanToZen2 would widen them.
TEST(RoundTrip, WithKanaStepGivesTheWidenedText) {
    std::mt19937 rng(99);
    const std::string s = randomText(rng, 40000, true) + "\xB6\xDE\xCA\xDF";
    const TPzConv joined = converter(btAscii, ktZenWithDaku), separate = converter(btAscii, ktZenSepaDaku);
    EXPECT_EQ(TPzConv::JisToSJis(joined.SJisToJis(s)), TPzConv::HanToZen(s));
    EXPECT_EQ(TPzConv::EucToSJis(joined.SJisToEuc(s)), TPzConv::HanToZen(s));
    EXPECT_EQ(TPzConv::JisToSJis(separate.SJisToJis(s)), TPzConv::HanToZen2(s));
    EXPECT_EQ(TPzConv::EucToSJis(separate.SJisToEuc(s)), TPzConv::HanToZen2(s));
    EXPECT_NE(TPzConv::HanToZen(s), TPzConv::HanToZen2(s));
}

}  // namespace
