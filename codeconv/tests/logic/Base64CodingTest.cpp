// Base64 without line breaks, and the lenient decoder.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

// Each encoded length is a multiple of four, and one or two '=' fill out a last group of two or
// one bytes.
TEST(B64Encode, StandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"A", "QQ=="},     {"AB", "QUI="},        {"ABC", "QUJD"},
        {"f", "Zg=="},    {"fo", "Zm8="},    {"foo", "Zm9v"},       {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(TPzConv::B64Encode(in), out) << in;
    // FF FF FF FB FF reaches the values 62 and 63, the '+' and '/' digits.
    EXPECT_EQ(TPzConv::B64Encode(bytes("FF FF FF FB FF")), "////+/8=");
    EXPECT_EQ(TPzConv::B64Encode(bytes("00 00 00")), "AAAA");
}

TEST(B64Encode, NeverBreaksLines) {
    const std::string out = TPzConv::B64Encode(std::string(1000, 'x'));
    // 1000 bytes are 334 groups, the last holding one byte, so 334 * 4 = 1336 characters.
    EXPECT_EQ(out.size(), 1336u);
    EXPECT_EQ(out.find_first_of("\r\n"), std::string::npos);
}

// Long inputs encode exactly as their three-byte groups do one by one.
TEST(B64Encode, LongInputIsItsGroupsInOrder) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int len : {3000, 3001, 3002}) {
        std::string s, groups;
        for (int i = 0; i < len; ++i) s += static_cast<char>(byte(rng));
        // Encoding each three-byte slice separately gives the reference. Lengths 3000, 3001 and
        // 3002 end with no padding, '==' and '=' respectively.
        for (int i = 0; i < len; i += 3) groups += TPzConv::B64Encode(s.substr(i, 3));
        EXPECT_EQ(TPzConv::B64Encode(s), groups) << len;
    }
}

// The decoder never rejects input; each row shows what it makes of malformed or unusual text.
TEST(B64Decode, Table) {
    const struct {
        const char* in;
        const char* out;  // hex
        const char* what;
    } cases[] = {
        {"", "", "empty"},
        {"QQ==", "41", "one byte"},
        {"QUI=", "41 42", "two bytes"},
        {"Zm9vYmFy", "66 6F 6F 62 61 72", "two full groups"},
        {"AAAA", "00", "zeros after the first byte of a group are lost"},
        {"QQBC", "41 42", "a real zero in second place is lost"},
        {"QUJ", "", "an incomplete group gives nothing"},
        {"QUJDQQ", "41 42 43", "characters after the last group give nothing"},
        {"QUFB QQ==", "41 41 41 01 04", "a blank shifts the grouping"},
        {"====", "00", "the first byte is always appended"},
        {"!!Q!", "00 04", "outside characters hold their place with no bits"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(TPzConv::B64Decode(c.in)), dump(c.out)) << c.what;
}

// Only bytes 1..255 are used, since the decoder drops zero bytes after the first of each group.
// Lengths 0..63 cover every remainder modulo three.
TEST(Base64, TextWithoutZeroBytesRoundTrips) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(1, 255);
    std::vector<int> lengths{1000, 1001, 1002, 65536};
    for (int len = 0; len < 64; ++len) lengths.push_back(len);
    for (int len : lengths) {
        std::string s;
        for (int i = 0; i < len; ++i) s += static_cast<char>(byte(rng));
        EXPECT_EQ(hex(TPzConv::B64Decode(TPzConv::B64Encode(s))), hex(s)) << len;
    }
}

}  // namespace
