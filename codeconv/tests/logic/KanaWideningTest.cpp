// Half-width katakana to full width: HanToZen joins sound marks, HanToZen2 keeps them apart.
#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

struct Case {
    const char* in;
    const char* joined;    // HanToZen
    const char* separate;  // HanToZen2
    const char* what;
};

// Only a byte standing outside a two-byte pair is read as kana: B6 after the lead byte 93 is that
// pair's second byte and is copied, while after 81 81 the pair is complete and B1 is widened. A
// mark that cannot join is widened on its own as 81 4A or 81 4B: the letter takes no such mark, a
// mark has already joined, or a zero byte stands between.
const Case kCases[] = {
    {"", "", "", "empty"},
    {"B6 DE CA DF B3 DE B1 DE", "83 4B 83 70 83 94 83 41 81 4A",
     "83 4A 81 4A 83 6E 81 4B 83 45 81 4A 83 41 81 4A", "ga pa vu a+mark"},
    {"C4 DE C2 DE CA DE CE DF", "83 68 83 64 83 6F 83 7C", "83 67 81 4A 83 63 81 4A 83 6E 81 4A 83 7A 81 4B",
     "do du ba po"},
    {"B6 DF", "83 4A 81 4B", "83 4A 81 4B", "semi-voiced mark after ka stays a mark"},
    {"B3 DF", "83 45 81 4B", "83 45 81 4B", "semi-voiced mark after u stays a mark"},
    {"A6 DE", "83 92 81 4A", "83 92 81 4A", "wo takes no voiced mark"},
    {"CA DE DF", "83 6F 81 4B", "83 6E 81 4A 81 4B", "only one mark joins"},
    {"DE DF DE", "81 4A 81 4B 81 4A", "81 4A 81 4B 81 4A", "marks on their own"},
    {"41 DE 0D 0A", "41 81 4A 0D 0A", "41 81 4A 0D 0A", "mark after ASCII"},
    {"A1 A2 A3 A4 A5 B0 DD", "81 42 81 75 81 76 81 41 81 45 81 5B 83 93",
     "81 42 81 75 81 76 81 41 81 45 81 5B 83 93", "punctuation, long mark, n"},
    {"93 B6 DE", "93 B6 81 4A", "93 B6 81 4A", "second byte B6 of a kanji is not ka"},
    {"81 81 B1 E0 DE B1", "81 81 83 41 E0 DE 83 41", "81 81 83 41 E0 DE 83 41",
     "pairs of lead-set bytes, then kana"},
    {"41 93", "41 93", "41 93", "a lead byte at the end is copied alone"},
    {"B1 93", "83 41 93", "83 41 93", "kana before a lone last lead byte"},
    {"00 80 A0 FD FE FF 7F", "00 80 A0 FD FE FF 7F", "00 80 A0 FD FE FF 7F", "other bytes"},
    {"CA 00 DE", "83 6E 00 81 4A", "83 6E 00 81 4A", "a zero byte between kana and mark"},
};

TEST(KanaWidening, JoinedAndSeparateMarks) {
    for (const auto& c : kCases) {
        EXPECT_EQ(hex(TPzConv::HanToZen(bytes(c.in))), dump(c.joined)) << c.what;
        EXPECT_EQ(hex(TPzConv::HanToZen2(bytes(c.in))), dump(c.separate)) << c.what;
    }
}

// Every katakana that takes a voiced mark becomes the next code; ha to ho take the
// semi-voiced mark as the code after that.
TEST(KanaWidening, EveryVoicedPairJoins) {
    // Walks every half-width byte A1-DF, the marks DE and DF included, comparing each joined pair
    // with the widening of the byte alone.
    for (int c = 0xA1; c <= 0xDF; ++c) {
        const std::string alone = TPzConv::HanToZen(std::string(1, char(c)));
        const std::string voiced = TPzConv::HanToZen(std::string{char(c), char(0xDE)});
        const std::string semi = TPzConv::HanToZen(std::string{char(c), char(0xDF)});
        // Each byte must widen to exactly one two-byte character, since the checks below index
        // alone[0] and alone[1].
        ASSERT_EQ(alone.size(), 2u);
        // B3 is tested before IsDakuten because its joined form 83 94 is not the code right after
        // its own.
        if (c == 0xB3) {
            EXPECT_EQ(hex(voiced), "83 94");
        } else if (TPzConv::IsDakuten(c)) {
            EXPECT_EQ(hex(voiced), hex(std::string{alone[0], char(alone[1] + 1)})) << c;
        } else {
            // A byte that takes no voiced mark is followed by the mark as a separate full-width 81
            // 4A.
            EXPECT_EQ(hex(voiced), hex(alone + "\x81\x4A")) << c;
        }
        // Letters that take the semi-voiced mark join it as the code two after their own; any
        // other byte is followed by a separate 81 4B.
        if (TPzConv::IsHanDakuten(c))
            EXPECT_EQ(hex(semi), hex(std::string{alone[0], char(alone[1] + 2)})) << c;
        else
            EXPECT_EQ(hex(semi), hex(alone + "\x81\x4B")) << c;
    }
}

}  // namespace
