// Shift_JIS <-> ISO-2022-JP, byte for byte.
#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

// One row of the Shift_JIS to JIS table: end picks the escape that closes a two-byte run, kana
// picks the half-width katakana step, and what labels a failure.
struct ToJisCase {
    TJisByteCodeType end;
    TJisKanaConvType kana;
    const char* sjis;
    const char* jis;
    const char* what;
};

// The rows expect ESC $ B (1B 24 42) before each two-byte run, and the ending escape after it and
// at the end of the text: 1B 28 42 under btAscii, 1B 28 4A under btRoman. Every CR LF is therefore
// written in one-byte mode. Widened kana stay inside a kanji run, kana left alone split it, and
// bytes that are no character pass as one-byte data.
const ToJisCase kToJis[] = {
    {btAscii, ktZenWithDaku, "93 FA 96 7B 8C EA 20 74 65 78 74",
     "1B 24 42 46 7C 4B 5C 38 6C 1B 28 42 20 74 65 78 74", "three kanji, blank, letters"},
    {btRoman, ktZenWithDaku, "93 FA 96 7B 8C EA 20 74 65 78 74",
     "1B 24 42 46 7C 4B 5C 38 6C 1B 28 4A 20 74 65 78 74", "roman ending escape"},
    {btAscii, ktZenWithDaku, "41 93 FA", "41 1B 24 42 46 7C 1B 28 42", "ends in a two-byte character"},
    {btRoman, ktNone, "41 93 FA", "41 1B 24 42 46 7C 1B 28 4A", "ends in a two-byte character, roman"},
    {btAscii, ktZenWithDaku, "74 65 78 74 0D 0A 1B 00 7F", "74 65 78 74 0D 0A 1B 00 7F", "no two-byte character"},
    {btAscii, ktZenWithDaku, "", "", "empty"},
    {btAscii, ktZenWithDaku, "93 FA 0D 0A 96 7B", "1B 24 42 46 7C 1B 28 42 0D 0A 1B 24 42 4B 5C 1B 28 42",
     "every line ends in one-byte mode"},
    {btAscii, ktZenWithDaku, "B6 DE CA DF B3 DE B1 DE",
     "1B 24 42 25 2C 25 51 25 74 25 22 21 2B 1B 28 42", "kana joined: ga pa vu a mark"},
    {btAscii, ktZenSepaDaku, "B6 DE CA DF B3 DE B1 DE",
     "1B 24 42 25 2B 21 2B 25 4F 21 2C 25 26 21 2B 25 22 21 2B 1B 28 42", "kana with separate marks"},
    {btAscii, ktNone, "B6 DE CA DF B3 DE B1 DE", "B6 DE CA DF B3 DE B1 DE", "kana left alone"},
    {btAscii, ktNone, "93 FA B1 96 7B", "1B 24 42 46 7C 1B 28 42 B1 1B 24 42 4B 5C 1B 28 42",
     "kana left alone between kanji are one-byte"},
    {btAscii, ktZenWithDaku, "93 FA B1 96 7B", "1B 24 42 46 7C 25 22 4B 5C 1B 28 42",
     "widened kana stay in the kanji run"},
    {btAscii, ktZenWithDaku, "93 FA 80 A0 FD FE FF", "1B 24 42 46 7C 1B 28 42 80 A0 FD FE FF",
     "bytes that are no character are one-byte"},
    {btAscii, ktZenWithDaku, "41 93", "41 1B 24 42 45 E1 1B 28 42", "a last lead byte pairs with 0"},
    {btAscii, ktZenWithDaku, "93 00 41", "1B 24 42 45 E1 1B 28 42 41", "a zero second byte is converted"},
    {btAscii, ktZenWithDaku, "81 81 E0 40", "1B 24 42 21 61 5F 21 1B 28 42", "lead-set second byte"},
};

TEST(SJisToJis, ByteTables) {
    for (const auto& c : kToJis) {
        // A fresh converter per row, so each row runs with only its own two settings.
        TPzConv conv;
        conv.JisByteCodeType = c.end;
        conv.JisKanaConvType = c.kana;
        EXPECT_EQ(hex(conv.SJisToJis(bytes(c.sjis))), dump(c.jis)) << c.what;
    }
}

TEST(JisToSJis, GivesTheShiftJisBackUnderBothEndings) {
    // No single byte of this text lies in A1-DF, so the default converter's kana step leaves it as
    // it is and the trip through JIS must give every byte back.
    const std::string sjis = bytes("93 FA 96 7B 8C EA 20 74 65 78 74 0D 0A 82 A0 0D 0A");
    for (auto end : {btAscii, btRoman}) {
        TPzConv conv;
        conv.JisByteCodeType = end;
        // JisToSJis is static and has no ending setting, so it must accept both 1B 28 42 and 1B 28
        // 4A as the way back to one-byte mode.
        EXPECT_EQ(hex(TPzConv::JisToSJis(conv.SJisToJis(sjis))), hex(sjis)) << int(end);
    }
}

// The rows expect escapes to be matched only as whole three-byte groups, with ESC $ B opening
// two-byte mode and ESC ( B or ESC ( J closing it. In two-byte mode bytes are taken in pairs. So
// in 1B 24 42 46 1B 28 42 41 the pairs are 46 1B and 28 42, and the lone 41 at the end is dropped,
// giving two characters.
TEST(JisToSJis, ByteTables) {
    const struct {
        const char* jis;
        const char* sjis;
        const char* what;
    } cases[] = {
        {"1B 24 42 46 7C 4B 5C 38 6C 1B 28 42 20 74", "93 FA 96 7B 8C EA 20 74", "ascii ending"},
        {"1B 24 42 46 7C 1B 28 4A 41", "93 FA 41", "roman ending"},
        {"1B 24 42 46 7C 0D 0A 4B 5C 1B 28 42", "93 FA 96 7B", "CR LF in two-byte mode gives nothing"},
        {"1B 24 42 46 7C 46", "93 FA", "a single last byte in two-byte mode is dropped"},
        {"1B 24 42 1B 28 49 41 42", "95 60", "ESC ( I is data: the pair 1B 28 gives nothing"},
        {"1B 24 40 41", "1B 24 40 41", "ESC $ @ is data in one-byte mode"},
        {"41 1B 24", "41 1B 24", "a cut escape at the end is data"},
        {"1B 24 42 46 7C 1B 28", "93 FA", "a cut escape in two-byte mode"},
        {"1B 24 42 46 1B 28 42 41", "93 99 84 C0", "pairs are read two by two, across an ESC"},
        {"1B 24 42 1B 24 42 46 7C", "93 FA", "a repeated opening"},
        {"1B 28 42 41 1B 28 4A 42", "41 42", "endings in one-byte mode are skipped"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(TPzConv::JisToSJis(bytes(c.jis))), dump(c.sjis)) << c.what;
}

}  // namespace
