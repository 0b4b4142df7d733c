// The one-character operations and the half-width katakana table.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::dump;
using pztest::hex;

namespace {

// One character's code in both encodings as hex byte text, with a label for failure messages.
struct JisSjisAnchor {
    const char* jis;
    const char* sjis;
    const char* what;
};

// Codes of well-known characters, across both halves of the lead-byte range and both
// parities of the JIS row.
const JisSjisAnchor kAnchors[] = {
    {"21 21", "81 40", "ideographic space (first code)"},
    {"21 22", "81 41", "ideographic comma"},
    {"21 3C", "81 5B", "prolonged sound mark"},
    {"24 22", "82 A0", "hiragana a"},
    {"25 22", "83 41", "katakana a"},
    {"25 74", "83 94", "katakana vu"},
    {"30 21", "88 9F", "first level-1 kanji"},
    {"38 6C", "8C EA", "kanji go (language)"},
    {"46 7C", "93 FA", "kanji nichi (day)"},
    {"4B 5C", "96 7B", "kanji hon (book)"},
    {"4F 53", "98 72", "last level-1 kanji"},
    {"50 21", "98 9F", "first level-2 kanji"},
    {"5E 7E", "9F FC", "last code below lead byte E0"},
    {"5F 21", "E0 40", "first code from lead byte E0"},
    {"74 21", "EA 9F", "row 84, first cell"},
    {"74 26", "EA A4", "row 84, sixth cell"},
    {"7E 7E", "EF FC", "last code of the 94 x 94 grid"},
};

// Each anchor is checked in both directions, so the two conversions must agree on every listed
// code.
TEST(JisSjisCodes, WellKnownCharactersConvertBothWays) {
    for (const auto& a : kAnchors) {
        const std::string jis = pztest::bytes(a.jis), sjis = pztest::bytes(a.sjis);
        EXPECT_EQ(hex(TPzConv::Jis_SJis(jis[0], jis[1])), dump(a.sjis)) << a.what;
        EXPECT_EQ(hex(TPzConv::SJis_Jis(sjis[0], sjis[1])), dump(a.jis)) << a.what;
    }
}

// First bytes on both sides of the row range 0x21..0x7E are probed, including ESC, space, DEL and
// high bytes.
TEST(JisSjisCodes, FirstJisByteOutsideRowsGivesEmpty) {
    for (int j1 : {0x00, 0x1B, 0x20, 0x7F, 0x80, 0xA1, 0xFF})
        EXPECT_EQ(TPzConv::Jis_SJis(j1, 0x21), "") << j1;
    // The range ends, 0x21 and 0x7E, still give a pair.
    EXPECT_EQ(TPzConv::Jis_SJis(0x21, 0x21).size(), 2u);
    EXPECT_EQ(TPzConv::Jis_SJis(0x7E, 0x21).size(), 2u);
}

// Bytes that form no character go through the same formulas, wrapping modulo 256.
TEST(JisSjisCodes, InvalidBytesFollowTheFormulasUnchecked) {
    // toSjis picks the direction: true calls Jis_SJis, false calls SJis_Jis.
    struct Case {
        bool toSjis;
        int b1, b2;
        const char* out;
    } cases[] = {
        {true, 0x21, 0x00, "81 1F"},   // second byte not validated
        {true, 0x22, 0xF0, "81 6E"},   // F0 + 7E wraps
        {true, 0x21, 0x7F, "81 9F"},   // odd row, second byte 60 or more adds 20
        {false, 0x41, 0x41, "A1 22"},  // (41 - 70) * 2 - 1 wraps
        {false, 0x81, 0x00, "21 E1"},  // a lead byte with the 0 read past the end
        {false, 0xFC, 0xFC, "98 7E"},
        {false, 0xA0, 0x9F, "E0 21"},  // (A0 - B0) * 2 wraps
    };
    // Worked example: 0x22 0xF0 expects 81 6E, because F0 + 7E = 0x16E is kept modulo 256 as 6E.
    // Likewise 0xA0 0x9F expects E0 21, because (A0 - B0) * 2 = -0x20 wraps to E0, with no 1 taken
    // off since 9F is not below 9F.
    for (const auto& c : cases) {
        const std::string got = c.toSjis ? TPzConv::Jis_SJis(c.b1, c.b2) : TPzConv::SJis_Jis(c.b1, c.b2);
        EXPECT_EQ(hex(got), dump(c.out)) << std::hex << c.b1 << " " << c.b2;
    }
}

using Ranges = std::vector<std::pair<int, int>>;

// True when b lies in any closed interval lo..hi.
bool inRanges(const Ranges& ranges, int b) {
    for (auto [lo, hi] : ranges)
        if (b >= lo && b <= hi) return true;
    return false;
}

// Each predicate is checked on all 256 bytes, so a byte wrongly inside or outside a range fails.
TEST(ByteClasses, EachPredicateHoldsExactlyOnItsRanges) {
    struct Case {
        const char* name;
        bool (*pred)(std::uint8_t);
        Ranges on;
    } cases[] = {
        {"IsHanKana", TPzConv::IsHanKana, {{0xA1, 0xDF}}},
        {"IsDakuten", TPzConv::IsDakuten, {{0xB3, 0xB3}, {0xB6, 0xC4}, {0xCA, 0xCE}}},
        {"IsHanDakuten", TPzConv::IsHanDakuten, {{0xCA, 0xCE}}},
        {"IsEuc", TPzConv::IsEuc, {{0xA1, 0xFE}}},
    };
    for (const auto& c : cases)
        for (int b = 0; b < 256; ++b) EXPECT_EQ(c.pred(b), inRanges(c.on, b)) << c.name << " " << b;
}

// Digits of either case map to their values; every other byte is expected to give 0.
TEST(Digits, HexDigitValues) {
    for (int b = 0; b < 256; ++b) {
        int want = b >= '0' && b <= '9' ? b - '0'
                 : b >= 'a' && b <= 'f' ? b - 'a' + 10
                 : b >= 'A' && b <= 'F' ? b - 'A' + 10
                                        : 0;
        EXPECT_EQ(TPzConv::Hex2Int(b), want) << b;
    }
}

TEST(Digits, Int2HexIsTwoLowerCaseDigits) {
    EXPECT_EQ(TPzConv::Int2Hex(0x8A), "8a");
    for (int b = 0; b < 256; ++b) {
        char want[3];
        // snprintf with %02x writes the zero-padded lower-case reference, so 0x05 is expected as
        // 05.
        std::snprintf(want, sizeof want, "%02x", b);
        EXPECT_EQ(TPzConv::Int2Hex(b), want);
    }
}

// The anchors mark each end of the four parts of the alphabet.
TEST(Digits, Base64DigitValues) {
    const std::pair<char, int> anchors[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51},
                                            {'0', 52}, {'9', 61}, {'+', 62}, {'/', 63}};
    for (auto [c, v] : anchors) {
        EXPECT_EQ(TPzConv::B642Int(c), v) << c;
        EXPECT_EQ(TPzConv::Int2B64(v), c) << v;
    }
    // Every value 0..63 must survive Int2B64 followed by B642Int.
    for (int v = 0; v < 64; ++v) EXPECT_EQ(TPzConv::B642Int(TPzConv::Int2B64(v)), v);
    for (int v = 64; v < 256; ++v) EXPECT_EQ(TPzConv::Int2B64(v), '=') << v;
    int outside = 0;
    // Counting the bytes that give 64 shows exactly 192 are outside, so no byte beyond the 64
    // digits is read as one.
    for (int b = 0; b < 256; ++b) outside += TPzConv::B642Int(b) == 64;
    EXPECT_EQ(outside, 256 - 64);
    // Padding carries no value, so '=' reads as outside too.
    EXPECT_EQ(TPzConv::B642Int('='), 64);
}

// The table as the component's documentation lists it, group by group.
TEST(HalfWidthKanaTable, MatchesTheDocumentedGroups) {
    // Each group gives its first half-width byte and the full-width codes of that byte and the
    // ones after it, one code per entry.
    const std::pair<int, const char*> groups[] = {
        {0xA1, "8142 8175 8176 8141 8145"},
        {0xA6, "8392"},
        {0xA7, "8340 8342 8344 8346 8348 8383 8385 8387 8362"},
        {0xB0, "815B"},
        {0xB1, "8341 8343 8345 8347 8349"},
        {0xB6, "834A 834C 834E 8350 8352 8354 8356 8358 835A 835C"},
        {0xC0, "835E 8360 8363 8365 8367"},
        {0xC5, "8369 836A 836B 836C 836D"},
        {0xCA, "836E 8371 8374 8377 837A"},
        {0xCF, "837D 837E 8380 8381 8382"},
        {0xD4, "8384 8386 8388"},
        {0xD7, "8389 838A 838B 838C 838D"},
        {0xDC, "838F"},
        {0xDD, "8393"},
        {0xDE, "814A"},
        {0xDF, "814B"},
    };
    std::string table;
    // CODE_TABLE is flattened to a byte string, two bytes per entry, so the whole table is checked
    // in one comparison.
    for (const auto& e : TPzConv::CODE_TABLE) table += {static_cast<char>(e[0]), static_cast<char>(e[1])};
    std::string documented;
    int next = 0xA1;
    for (auto [first, codes] : groups) {
        EXPECT_EQ(first, next) << "groups must be contiguous";
        std::string b = pztest::bytes(codes);
        documented += b;
        // Each code is two bytes, so b.size() / 2 counts the group's entries; the first group of
        // five moves next from A1 to A6.
        next = first + static_cast<int>(b.size() / 2);
    }
    // Ending at E0 means the groups cover A1..DF, all 63 entries.
    EXPECT_EQ(next, 0xE0);
    EXPECT_EQ(hex(table), hex(documented));
}

TEST(Properties, DefaultsAndWidth) {
    TPzConv conv;
    EXPECT_EQ(conv.JisByteCodeType, btAscii);
    EXPECT_EQ(conv.JisKanaConvType, ktZenWithDaku);
    // Both properties have std::uint8_t as their underlying type, so each takes one byte.
    EXPECT_EQ(sizeof(conv.JisByteCodeType), 1u);
    EXPECT_EQ(sizeof(conv.JisKanaConvType), 1u);
    EXPECT_EQ(int(btRoman), 1);
    EXPECT_EQ(int(ktNone), 0);
    EXPECT_EQ(int(ktZenSepaDaku), 2);
}

}  // namespace
