// Decoding units, escapes and their labels, on small byte strings that show each rule.
#include <gtest/gtest.h>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/Cp932TestSupport.h"

using cp932_test::bytes;
using cp932_test::utf8;

namespace {

// Builds the escape code point for a raw byte or pair by offsetting it from kEscapeBase: esc(0x82)
// is kEscapeBase + 0x82, and esc(0x8540) is kEscapeBase + 0x8540.
constexpr char32_t esc(unsigned raw) { return cp932::kEscapeBase + raw; }

// One fixture holds Shift_JIS bytes and the UTF-8 text that decode() must show for them, and name
// also names the generated test.
struct DecodeCase {
    const char* name;
    std::string sjis;
    std::string shown;
};

// Lets googletest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932Decode : public testing::TestWithParam<DecodeCase> {};

// Each case must hold in both directions, and the encoded length must match the byte count, so
// decode() keeps everything encode() needs to give the bytes back.
TEST_P(Cp932Decode, DecodesAndEncodesBack) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(cp932::decode(c.sjis), c.shown);
    EXPECT_EQ(cp932::encode(c.shown), c.sjis);
    EXPECT_EQ(cp932::encodedLength(c.shown), c.sjis.size());
}

// A lead byte before CR, LF or NUL stays a lone escape, so a line break or NUL is never swallowed.
// In lead_pairs_with_lead, the first 0x81 takes the second as its trail (0x8181 decodes to U+FF1D)
// and the third becomes an escape. In invalid_trail_is_one_unit, a lead followed by a byte it
// cannot pair with still makes one escape of both bytes.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Cp932Decode,
    testing::Values(
        DecodeCase{"empty", "", ""},
        DecodeCase{"ascii_backslash_tilde_nul", bytes({'a', 0x5C, 0x7E, 0x00, 'z'}),
                   bytes({'a', '\\', '~', 0x00, 'z'})},
        DecodeCase{"hiragana_a", bytes({0x82, 0xA0}), "\xE3\x81\x82"},
        DecodeCase{"halfwidth_ka", bytes({0xB6}), "\xEF\xBD\xB6"},
        DecodeCase{"halfwidth_range_ends", bytes({0xA1, 0xDF}), utf8(0xFF61) + utf8(0xFF9F)},
        DecodeCase{"undefined_single_bytes", bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}),
                   utf8(esc(0x80)) + utf8(esc(0xA0)) + utf8(esc(0xFD)) + utf8(esc(0xFE)) +
                       utf8(esc(0xFF))},
        DecodeCase{"lead_before_crlf_stays_alone", bytes({0x82, 0x0D, 0x0A}),
                   utf8(esc(0x82)) + "\r\n"},
        DecodeCase{"lead_before_lf", bytes({0xE0, 0x0A, 'x'}), utf8(esc(0xE0)) + "\nx"},
        DecodeCase{"lead_before_nul", bytes({0x82, 0x00}), utf8(esc(0x82)) + bytes({0})},
        DecodeCase{"lead_at_end", bytes({'a', 0x82}), "a" + utf8(esc(0x82))},
        DecodeCase{"lead_pairs_with_lead", bytes({0x81, 0x81, 0x81}),
                   utf8(0xFF1D) + utf8(esc(0x81))},
        DecodeCase{"invalid_trail_is_one_unit", bytes({0x81, ' ', 0x82, 0x7F}),
                   utf8(esc(0x8120)) + utf8(esc(0x827F))},
        DecodeCase{"unassigned_pair", bytes({0x85, 0x40}), utf8(esc(0x8540))},
        DecodeCase{"nec_ibm_duplicates", bytes({0x87, 0x90, 0xED, 0x40, 0xFA, 0x4A, 0xEE, 0xF9}),
                   utf8(esc(0x8790)) + utf8(esc(0xED40)) + utf8(esc(0xFA4A)) + utf8(esc(0xEEF9))},
        DecodeCase{"mixed_line", bytes({'A', 0x82, 0xA0, 0xB6, 0x0D, 0x0A, 0x88, 0x9F}),
                   "A\xE3\x81\x82\xEF\xBD\xB6\r\n\xE4\xBA\x9C"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// A duplicate code survives even though its character is shown elsewhere with another code.
TEST(Cp932Duplicates, KeepTheirBytesWhileTheirCharacterEncodesToTheStandardCode) {
    struct Case {
        unsigned duplicate;
        const char* label;
        std::string standard;
    };
    const Case cases[] = {
        {0x8790, "\xE2\x89\x92", bytes({0x81, 0xE0})},  // NEC ≒ -> JIS row 2
        {0xED40, "\xE7\xBA\x8A", bytes({0xFA, 0x5C})},  // NEC-selected IBM 纊 -> IBM
        {0xFA4A, "\xE2\x85\xA0", bytes({0x87, 0x54})},  // IBM Roman one -> NEC row 13
        {0xEEF9, "\xEF\xBF\xA2", bytes({0x81, 0xCA})},  // NEC-selected IBM ￢ -> JIS row 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Builds the two raw bytes of the duplicate code, high byte first.
        const std::string raw = bytes({int(c.duplicate >> 8), int(c.duplicate & 0xFF)});
        // decode() keeps the duplicate as its own escape, while escapeLabel() names its character.
        // Encoding that character gives the standard code, yet raw followed by standard still
        // encodes back to both codes unchanged.
        EXPECT_EQ(cp932::decode(raw), utf8(esc(c.duplicate)));
        EXPECT_EQ(cp932::escapeLabel(esc(c.duplicate)), c.label);
        EXPECT_EQ(cp932::encode(c.label), c.standard);
        EXPECT_EQ(cp932::encode(cp932::decode(raw + c.standard)), raw + c.standard);
    }
}

TEST(Cp932EscapeLabel, ShowsRawBytesOrTheDuplicatesCharacter) {
    struct Case {
        char32_t cp;
        std::string label;
    };
    // Single bytes and pairs without a character show as x plus hex digits, and a duplicate shows
    // its character. The escape of 0x1234, whose high byte is no lead byte, shows ?. Code points
    // that are not escapes get an empty label, including the private-use ones outside the escape
    // range.
    const Case cases[] = {
        {esc(0x81), "x81"},     {esc(0xFD), "xFD"},     {esc(0x00), "x00"},
        {esc(0x8120), "x8120"}, {esc(0xED7F), "xED7F"}, {esc(0x8790), "\xE2\x89\x92"},
        {esc(0x1234), "?"},     {U'A', ""},             {0x3042, ""},
        {0xEFFFF, ""},          {0x100000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932::escapeLabel(c.cp), c.label) << std::hex << static_cast<unsigned>(c.cp);
}

// What other programs get on the clipboard: the duplicates as the characters Windows
// gives them, every other escape as U+FFFD, everything else as decode() shows it.
TEST(Cp932DecodeForOthers, DuplicatesBecomeTheirCharactersOtherEscapesTheReplacement) {
    struct Case {
        std::string sjis;
        std::string text;
    };
    // Each escape that is not a duplicate becomes U+FFFD. In the case 0x83 CR LF 0x81 0x7F, the
    // lone lead before the line break and the unpaired 0x81 0x7F each give one replacement.
    const std::string fffd = utf8(0xFFFD);
    const Case cases[] = {
        {bytes({0xED, 0x40}), "\xE7\xBA\x8A"},  // 纊
        {bytes({0x87, 0x90}), "\xE2\x89\x92"},  // ≒
        {bytes({0xFA, 0x4A}), "\xE2\x85\xA0"},  // Ⅰ
        {bytes({0xEE, 0xF9}), "\xEF\xBF\xA2"},  // ￢
        {bytes({0xFA, 0x54}), "\xEF\xBF\xA2"},  // ￢, the IBM code
        {bytes({'a', 0x00, 'b'}), bytes({'a', 0x00, 'b'})},
        {bytes({0x80, 0xA0, 0xFD}), fffd + fffd + fffd},
        {bytes({0x83, '\r', '\n', 0x81, 0x7F}), fffd + "\r\n" + fffd},
        {bytes({0x82, 0xA0, 0xB6}), "\xE3\x81\x82\xEF\xBD\xB6"},  // あｶ
    };
    for (const auto& c : cases) EXPECT_EQ(cp932::decodeForOthers(c.sjis), c.text) << c.text;
}

TEST(Cp932FirstCharSize, AgreesWithEncodedLength) {
    const std::string samples[] = {"a", "\xE3\x81\x82", "\xEF\xBD\xB6", utf8(esc(0x83)),
                                   utf8(esc(0x8341)), "\xC3\xA9", "\x80", "\xF0\x9F\x98\x80"};
    for (const std::string& s : samples) {
        // The appended tail makes firstCharSize stop after the first character. For é (C3 A9) it
        // must give 2 UTF-8 bytes and 1 Shift_JIS byte, since encodedLength counts the ? it
        // becomes.
        const cp932::CharSize size = cp932::firstCharSize(s + "tail");
        EXPECT_EQ(static_cast<std::size_t>(size.utf8), s.size()) << s;
        EXPECT_EQ(static_cast<std::size_t>(size.sjis), cp932::encodedLength(s)) << s;
    }
}

// Replace all once decoded its replacement text per occurrence and kept every copy: a
// decoded text holding a chunk's room of 16 KB made a million replacements take 16 GB.
TEST(Cp932Decode, ShortTextKeepsStorageOfItsOwnSize) {
    for (const std::string& sjis : {std::string("a"), bytes({0x91, 0xE5, 0x8D, 0xE3}), std::string(40, 'x')}) {
        const std::string shown = cp932::decode(sjis);
        // The bound allows twice the four bytes a single input byte can decode to, plus 16, so a
        // result that keeps a large fixed buffer fails.
        EXPECT_LE(shown.capacity(), 8 * sjis.size() + 16) << shown;
    }
}

}  // namespace
