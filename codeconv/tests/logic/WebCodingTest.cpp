// Form URL encoding and decoding.
#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

// The rows expect each byte from 80 up to become % and two lower-case digits, a blank to become +,
// and every other byte, % and + included, to be copied.
TEST(WebEncode, Table) {
    const struct {
        const char* in;  // hex
        const char* out; // text
        const char* what;
    } cases[] = {
        {"8C 9F 20 61 2B 62", "%8c%9f+a+b", "two-byte character, blank, plus"},
        {"25 26 3D 3F 23 2B", "%&=?#+", "URL punctuation is left alone"},
        {"81 40 41", "%81@A", "a second byte below 80 stays a byte"},
        {"FF 80 7F", "%ff%80\x7f", "the boundary bytes"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(TPzConv::WebEncode(bytes(c.in)), c.out) << c.what;
    // The explicit length 3 keeps the zero byte; control bytes pass unchanged.
    EXPECT_EQ(hex(TPzConv::WebEncode(std::string("\0\r\n", 3))), "00 0D 0A");
}

// A % with any byte after it takes the next two bytes as digits, so %%41 reads % and 4 as 0*16+4 =
// 04 and leaves 1.
TEST(WebDecode, Table) {
    const struct {
        const char* in;  // text
        const char* out; // hex
        const char* what;
    } cases[] = {
        {"%8c%9f+a%2Bb", "8C 9F 20 61 2B 62", "escapes, plus, an escaped plus"},
        {"%8C%20", "8C 20", "upper-case digits"},
        {"%g1%zz", "01 00", "a non-digit counts 0"},
        {"%%41", "04 31", "a percent sign is a non-digit of the escape before it"},
        {"a%4", "61 40", "a missing second digit at the end counts 0"},
        {"a%", "61 25", "a final percent sign with no digits stays"},
        {"%", "25", "a lone percent sign stays"},
        {"a+&b=c", "61 20 26 62 3D 63", "only plus becomes a blank"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(TPzConv::WebDecode(c.in)), dump(c.out)) << c.what;
}

// % and + are left out because WebEncode copies them, and WebDecode would read them back as an
// escape and a blank.
TEST(WebCoding, EveryByteButPercentAndPlusRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != '%' && b != '+') all += static_cast<char>(b);
    const std::string encoded = TPzConv::WebEncode(all);
    // Every encoded byte must be below 80 and not a blank.
    for (unsigned char c : encoded) EXPECT_TRUE(c < 0x80 && c != ' ') << int(c);
    EXPECT_EQ(hex(TPzConv::WebDecode(encoded)), hex(all));
}

}  // namespace
