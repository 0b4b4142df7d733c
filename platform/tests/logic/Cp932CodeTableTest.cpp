// Every single byte and every two-byte code, checked against the round-trip rule and
// against facts of the WINDOWS-31J charmap the tables come from.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/Cp932TestSupport.h"

using cp932_test::bytes;
using cp932_test::codePoints;
using cp932_test::utf8;

namespace {

// Decodes s and expects exactly one code point.
char32_t decodeOne(const std::string& s) {
    std::vector<char32_t> cps;
    EXPECT_TRUE(codePoints(cp932::decode(s), cps));
    EXPECT_EQ(cps.size(), 1u);
    return cps.empty() ? 0 : cps[0];
}

std::string pairBytes(unsigned code) { return bytes({int(code >> 8), int(code & 0xFF)}); }

// Which codes some BMP character (or one of the look-alikes) encodes to.
std::bitset<0x10000> codesWithACharacter() {
    std::bitset<0x10000> has;
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
        unsigned char out[2];
        const int n = cp932::encodeCodePoint(cp, out);
        if (n == 1) has.set(out[0]);
        if (n == 2) has.set(out[0] << 8 | out[1]);
    }
    return has;
}

TEST(Cp932CodeTable, EverySingleByteRoundTripsAndOnlyAsciiAndKanaAreCharacters) {
    for (int b = 0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string in = bytes({b});
        const std::string shown = cp932::decode(in);
        EXPECT_EQ(cp932::encode(shown), in);
        EXPECT_EQ(cp932::encodedLength(shown), 1u);
        const char32_t cp = decodeOne(in);
        if (b < 0x80)
            EXPECT_EQ(cp, char32_t(b));
        else if (cp932::isHalfWidthKana(static_cast<unsigned char>(b)))
            EXPECT_EQ(cp, char32_t(0xFF61 + b - 0xA1));
        else
            EXPECT_EQ(cp, cp932::kEscapeBase + b);
    }
}

TEST(Cp932CodeTable, EveryTwoByteCodeRoundTrips) {
    for (unsigned code = 0x8100; code <= 0xFCFF; ++code) {
        const std::string in = pairBytes(code);
        const std::string shown = cp932::decode(in);
        ASSERT_EQ(cp932::encode(shown), in) << std::hex << code;
        ASSERT_EQ(cp932::encodedLength(shown), 2u) << std::hex << code;
        ASSERT_EQ(cp932::encodeExternal(shown), in) << std::hex << code;
    }
}

// A pair decodes to a character exactly when some character encodes back to it;
// otherwise to the escape of the pair itself. The counts are the charmap's.
TEST(Cp932CodeTable, PairIsACharacterExactlyWhenReversible) {
    const auto reversible = codesWithACharacter();
    int characters = 0;
    int duplicates = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0; trail <= 0xFF; ++trail) {
            if (trail == 0x00 || trail == 0x0A || trail == 0x0D) continue;
            const unsigned code = unsigned(lead) << 8 | unsigned(trail);
            const char32_t cp = decodeOne(pairBytes(code));
            ASSERT_EQ(reversible[code], !cp932::isEscape(cp)) << std::hex << code;
            if (!cp932::isEscape(cp)) {
                ++characters;
                continue;
            }
            ASSERT_EQ(cp, cp932::kEscapeBase + code) << std::hex << code;
            const std::string label = cp932::escapeLabel(cp);
            if (label[0] == 'x') continue;
            // A duplicate: its label is a character that lives at another code.
            ++duplicates;
            const std::string other = cp932::encode(label);
            ASSERT_EQ(other.size(), 2u) << std::hex << code;
            EXPECT_NE(other, pairBytes(code));
            EXPECT_EQ(cp932::decode(other), label);
        }
    }
    EXPECT_EQ(characters, 9206);
    EXPECT_EQ(duplicates, 398);
}

struct KnownCode {
    unsigned code;
    char32_t cp;
};

// Spot values from the charmap: JIS rows, NEC row 13, IBM extensions, user-defined area.
TEST(Cp932CodeTable, KnownCodesDecodeToTheirCharacters) {
    const KnownCode cases[] = {
        {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x8181, 0xFF1D},
        {0x81CA, 0xFFE2}, {0x81E0, 0x2252}, {0x829F, 0x3041}, {0x82A0, 0x3042},
        {0x8340, 0x30A1}, {0x8396, 0x30F6}, {0x8740, 0x2460}, {0x8754, 0x2160},
        {0x889F, 0x4E9C}, {0xEAA4, 0x7199}, {0xF040, 0xE000}, {0xF9FC, 0xE757},
        {0xFA40, 0x2170}, {0xFA5C, 0x7E8A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code));
        EXPECT_EQ(cp932::decode(pairBytes(c.code)), utf8(c.cp));
        EXPECT_EQ(cp932::encode(utf8(c.cp)), pairBytes(c.code));
    }
}

}  // namespace
