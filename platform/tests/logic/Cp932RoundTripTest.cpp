// Random byte strings, weighted toward the bytes that make decoding hard, round-trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/Cp932TestSupport.h"

using cp932_test::codePoints;

namespace {

// A byte from one of several pools: lead bytes, line breaks and NUL come up far more
// often than in real text so that every decoding edge meets every other.
unsigned char pickByte(std::mt19937& rng) {
    static const unsigned char kAwkward[] = {0x00, 0x0D, 0x0A, 0x80, 0xA0, 0xFD, 0xFE, 0xFF};
    const auto r = rng();
    switch (r % 8) {
        case 0:
        case 1:
        case 2: {
            const unsigned lead = (r >> 3) % 60;
            return static_cast<unsigned char>(lead < 31 ? 0x81 + lead : 0xE0 + lead - 31);
        }
        case 3: return kAwkward[(r >> 3) % std::size(kAwkward)];
        case 4: return static_cast<unsigned char>(0x40 + (r >> 3) % (0xFD - 0x40));
        case 5: return static_cast<unsigned char>(0xA1 + (r >> 3) % (0xE0 - 0xA1));
        case 6: return static_cast<unsigned char>((r >> 3) % 0x80);
        default: return static_cast<unsigned char>(r >> 3);
    }
}

std::string randomBytes(std::mt19937& rng) {
    std::string s(rng() % 201, '\0');
    for (char& c : s) c = static_cast<char>(pickByte(rng));
    return s;
}

TEST(Cp932RoundTrip, RandomByteStringsSurviveDecodeThenEncode) {
    std::vector<char32_t> cps;
    for (const unsigned seed : {1u, 932u, 20240601u}) {
        std::mt19937 rng(seed);
        for (int n = 0; n < 2000; ++n) {
            const std::string in = randomBytes(rng);
            const std::string shown = cp932::decode(in);
            ASSERT_TRUE(codePoints(shown, cps)) << "seed " << seed << " case " << n;
            ASSERT_EQ(cp932::encode(shown), in) << "seed " << seed << " case " << n;
            ASSERT_EQ(cp932::encodedLength(shown), in.size());
            ASSERT_EQ(cp932::decodedLength(in), shown.size());
            ASSERT_EQ(cp932::encodeExternal(shown), in);
            // Line breaks and NULs are never swallowed into a pair.
            for (const char32_t keep : {U'\r', U'\n', U'\0'})
                ASSERT_EQ(std::count(cps.begin(), cps.end(), keep),
                          std::count(in.begin(), in.end(), static_cast<char>(keep)));
        }
    }
}

// Decoding a concatenation equals decoding the parts when the first part does not end
// in a lead byte that could pair across the seam: units never depend on later text.
TEST(Cp932RoundTrip, LinesDecodeIndependently) {
    std::mt19937 rng(7);
    for (int n = 0; n < 2000; ++n) {
        const std::string a = randomBytes(rng);
        const std::string b = randomBytes(rng);
        const std::string joined = a + "\r\n" + b;
        ASSERT_EQ(cp932::decode(joined), cp932::decode(a) + "\r\n" + cp932::decode(b));
    }
}

// Long inputs cross the decoder's internal chunk boundaries at every alignment.
TEST(Cp932RoundTrip, LongInputsAcrossChunkBoundaries) {
    std::mt19937 rng(42);
    for (const std::size_t size : {4095u, 4096u, 4097u, 8193u, 100000u}) {
        std::string in(size, '\0');
        for (char& c : in) c = static_cast<char>(pickByte(rng));
        const std::string shown = cp932::decode(in);
        ASSERT_EQ(cp932::encode(shown), in) << size;
        ASSERT_EQ(cp932::decodedLength(in), shown.size()) << size;
        std::string worst(size, '\xFF');  // every byte becomes a 4-byte escape
        ASSERT_EQ(cp932::decode(worst).size(), 4 * size);
        ASSERT_EQ(cp932::decodedLength(worst), 4 * size);
        ASSERT_EQ(cp932::encode(cp932::decode(worst)), worst);
    }
}

}  // namespace
