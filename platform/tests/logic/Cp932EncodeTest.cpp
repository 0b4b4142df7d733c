// UTF-8 -> Shift_JIS: strict encode, text from outside (look-alikes), malformed input.
#include <gtest/gtest.h>

#include <memory>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/Cp932TestSupport.h"

using cp932_test::bytes;
using cp932_test::utf8;

namespace {

constexpr char32_t esc(unsigned raw) { return cp932::kEscapeBase + raw; }

struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string strict;    // encode()
    std::string external;  // encodeExternal()
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932Encode : public testing::TestWithParam<EncodeCase> {};

// The input sits in a heap block of exactly its size, so a read past the end shows
// under the address sanitizer.
TEST_P(Cp932Encode, StrictAndExternal) {
    const EncodeCase& c = GetParam();
    auto block = std::make_unique<char[]>(c.utf8.size());
    std::copy(c.utf8.begin(), c.utf8.end(), block.get());
    const std::string_view in(block.get(), c.utf8.size());
    EXPECT_EQ(cp932::encode(in), c.strict);
    EXPECT_EQ(cp932::encodedLength(in), c.strict.size());
    EXPECT_EQ(cp932::encodeExternal(in), c.external);
    std::string inPlace(in);
    cp932::encodeInPlace(inPlace);
    EXPECT_EQ(inPlace, c.strict);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Cp932Encode,
    testing::Values(
        EncodeCase{"ascii", "a\\~\r\n", "a\\~\r\n", "a\\~\r\n"},
        EncodeCase{"hiragana_a", utf8(0x3042), bytes({0x82, 0xA0}), bytes({0x82, 0xA0})},
        EncodeCase{"kanji_and_half_width_kana", utf8(0x6F22) + utf8(0xFF71) + "x",
                   bytes({0x8A, 0xBF, 0xB1, 'x'}), bytes({0x8A, 0xBF, 0xB1, 'x'})},
        EncodeCase{"yen_sign", utf8(0x00A5), "?", bytes({0x5C})},
        EncodeCase{"overline", utf8(0x203E), "?", bytes({0x7E})},
        EncodeCase{"wave_dash", utf8(0x301C), "?", bytes({0x81, 0x60})},
        EncodeCase{"double_vertical_line", utf8(0x2016), "?", bytes({0x81, 0x61})},
        EncodeCase{"minus_sign", utf8(0x2212), "?", bytes({0x81, 0x7C})},
        EncodeCase{"cent_pound_not", utf8(0xA2) + utf8(0xA3) + utf8(0xAC), "???",
                   bytes({0x81, 0x91, 0x81, 0x92, 0x81, 0xCA})},
        EncodeCase{"emoji", "a" + utf8(0x1F600) + "b", "a?b", "a?b"},
        EncodeCase{"unmapped_bmp", utf8(0x00E9) + utf8(0x4E02), "??", "??"},
        EncodeCase{"escapes_kept", utf8(esc(0x8790)) + utf8(esc(0x80)) + utf8(esc(0x82)) + "\r",
                   bytes({0x87, 0x90, 0x80, 0x82, 0x0D}), bytes({0x87, 0x90, 0x80, 0x82, 0x0D})},
        EncodeCase{"escape_of_plain_byte", utf8(esc('A')) + utf8(esc(0x00)), bytes({'A', 0}),
                   bytes({'A', 0})},
        EncodeCase{"escape_without_lead_byte", utf8(esc(0x1234)) + utf8(esc(0xA0A0)), "??", "??"},
        EncodeCase{"private_use_outside_escapes", utf8(0xEFFFF) + utf8(0x100000), "??", "??"},
        EncodeCase{"stray_continuation", bytes({'a', 0x80, 'b'}), "a?b", "a?b"},
        EncodeCase{"invalid_lead_bytes", bytes({0xC0, 0xC1, 0xF5, 0xFF}), "????", "????"},
        EncodeCase{"overlong_slash", bytes({0xC0, 0xAF}), "??", "??"},
        EncodeCase{"overlong_three_byte", bytes({0xE0, 0x81, 0x82}), "???", "???"},
        EncodeCase{"surrogate", bytes({0xED, 0xA0, 0x80}), "???", "???"},
        EncodeCase{"above_unicode", bytes({0xF4, 0x90, 0x80, 0x80}), "????", "????"},
        EncodeCase{"cut_before_ascii", bytes({0xE3, 0x81, 'A'}), "??A", "??A"},
        EncodeCase{"cut_at_end_two", bytes({0xE3, 0x81}), "??", "??"},
        EncodeCase{"cut_at_end_one", bytes({'x', 0xC3}), "x?", "x?"},
        EncodeCase{"cut_four_byte_at_end", bytes({0xF3, 0xB0, 0x82}), "???", "???"},
        EncodeCase{"bad_then_good", bytes({0xFF}) + utf8(0x3042), bytes({'?', 0x82, 0xA0}),
                   bytes({'?', 0x82, 0xA0})}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// The characters other programs and input methods give for the JIS symbols, against the
// codes a Shift_JIS memo holds for them. The characters those codes decode to are the
// codec's own and go in unchanged; the look-alikes go in only from outside, so reading a
// memo and writing it back never changes its bytes.
TEST(Cp932LookAlikes, TakeTheCodeOfTheSymbolTheyLookLike) {
    struct Case {
        char32_t cp;
        std::string sjis;
        bool decodesToIt;  // the code's own character
    };
    const Case cases[] = {
        {0x2014, bytes({0x81, 0x5C}), false},  // EM DASH
        {0x2015, bytes({0x81, 0x5C}), true},   // HORIZONTAL BAR
        {0x2016, bytes({0x81, 0x61}), false},  // DOUBLE VERTICAL LINE
        {0x2225, bytes({0x81, 0x61}), true},   // PARALLEL TO
        {0x2212, bytes({0x81, 0x7C}), false},  // MINUS SIGN
        {0xFF0D, bytes({0x81, 0x7C}), true},   // FULLWIDTH HYPHEN-MINUS
        {0x301C, bytes({0x81, 0x60}), false},  // WAVE DASH
        {0xFF5E, bytes({0x81, 0x60}), true},   // FULLWIDTH TILDE
        {0x00A2, bytes({0x81, 0x91}), false},  // CENT SIGN
        {0xFFE0, bytes({0x81, 0x91}), true},
        {0x00A3, bytes({0x81, 0x92}), false},  // POUND SIGN
        {0xFFE1, bytes({0x81, 0x92}), true},
        {0x00AC, bytes({0x81, 0xCA}), false},  // NOT SIGN
        {0xFFE2, bytes({0x81, 0xCA}), true},
        {0x00A6, bytes({0xFA, 0x55}), false},  // BROKEN BAR
        {0xFFE4, bytes({0xFA, 0x55}), true},
        {0x00A5, bytes({0x5C}), false},        // YEN SIGN: 0x5C in JIS X 0201
        {0xFFE5, bytes({0x81, 0x8F}), true},   // FULLWIDTH YEN SIGN
        {0x203E, bytes({0x7E}), false},        // OVERLINE: 0x7E in JIS X 0201
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.cp));
        const std::string text = "a" + utf8(c.cp) + "b";
        EXPECT_EQ(cp932::encodeExternal(text), "a" + c.sjis + "b");
        EXPECT_TRUE(cp932::encodesExternally(text));
        EXPECT_TRUE(cp932::charsWithoutCode(text).empty());
        EXPECT_EQ(cp932::encode(text), "a" + (c.decodesToIt ? c.sjis : "?") + "b");
        EXPECT_EQ(cp932::decode(c.sjis) == utf8(c.cp), c.decodesToIt);
        EXPECT_EQ(cp932::encode(cp932::decode(c.sjis)), c.sjis);
    }
}

// What the editor names to the user when text from outside loses characters.
TEST(Cp932CharsWithoutCode, EachOnceInOrder) {
    struct Case {
        std::string utf8;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"abc" + utf8(0x3042) + utf8(0x2014) + utf8(esc(0x8790)), {}},
        {"?", {}},
        {utf8(0x1F600), {0x1F600}},
        {utf8(0x1F600) + "x" + utf8(0x00E9) + utf8(0x1F600) + utf8(0x4E02), {0x1F600, 0xE9, 0x4E02}},
        {"a" + bytes({0xFF}) + "b" + bytes({0xE3, 0x81}), {cp932::kMalformed}},
        {utf8(esc(0x1234)), {esc(0x1234)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932::charsWithoutCode(c.utf8), c.expected) << c.utf8;
        // It names exactly the characters that make encodeExternal() write a '?'.
        EXPECT_EQ(c.expected.empty(), cp932::encodesExternally(c.utf8)) << c.utf8;
    }
}

TEST(Cp932EncodeCodePoint, GivesBytesOrNothing) {
    struct Case {
        char32_t cp;
        std::string expected;
    };
    const Case cases[] = {
        {U'A', "A"},
        {0x0000, bytes({0})},
        {0x3042, bytes({0x82, 0xA0})},
        {0xFF76, bytes({0xB6})},
        {0xE757, bytes({0xF9, 0xFC})},
        {esc(0x8790), bytes({0x87, 0x90})},
        {esc(0xFF), bytes({0xFF})},
        {0x00A5, ""},
        {0x1F600, ""},
        {0xD800, ""},
        {esc(0x7FFF), ""},
    };
    for (const auto& c : cases) {
        unsigned char out[2] = {0xAA, 0xAA};
        const int n = cp932::encodeCodePoint(c.cp, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n)), c.expected)
            << std::hex << static_cast<unsigned>(c.cp);
    }
}

}  // namespace
