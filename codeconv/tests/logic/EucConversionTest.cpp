// Shift_JIS <-> EUC-JP, byte for byte.
#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

// SJisToEuc reads JisKanaConvType, so each row names the kana setting it runs under.
TEST(SJisToEuc, ByteTables) {
    const struct {
        TJisKanaConvType kana;
        const char* sjis;
        const char* euc;
        const char* what;
    } cases[] = {
        {ktNone, "93 FA 96 7B B6 C5", "C6 FC CB DC 8E B6 8E C5", "kanji and kana left alone"},
        {ktZenWithDaku, "93 FA 96 7B B6 C5", "C6 FC CB DC A5 AB A5 CA", "kana widened"},
        {ktZenWithDaku, "B6 DE", "A5 AC", "ga joined"},
        {ktZenSepaDaku, "B6 DE", "A5 AB A1 AB", "ka and a separate mark"},
        {ktZenWithDaku, "74 65 78 74 0D 0A", "74 65 78 74 0D 0A", "ASCII"},
        {ktZenWithDaku, "80 A0 FD FE FF", "80 A0 FD FE FF", "bytes that are no character"},
        {ktZenWithDaku, "41 93", "41 C5 61", "a last lead byte pairs with 0"},
        {ktNone, "93 B6 B6", "C6 B8 8E B6", "second byte B6 is part of the kanji"},
        {ktZenWithDaku, "", "", "empty"},
    };
    for (const auto& c : cases) {
        // A fresh converter per row keeps one row's setting from reaching the next.
        TPzConv conv;
        conv.JisKanaConvType = c.kana;
        // Some rows show a lead byte taking the next byte whatever its class, as B6 after 93 stays
        // in the kanji. Another shows a last lead byte pairing with the 0 read past the end.
        EXPECT_EQ(hex(conv.SJisToEuc(bytes(c.sjis))), dump(c.euc)) << c.what;
    }
}

// EucToSJis is static and takes no setting. Its rows show 8E acting as a kana prefix only before a
// half-width kana byte, and three-byte codes not being recognised.
TEST(EucToSJis, ByteTables) {
    const struct {
        const char* euc;
        const char* sjis;
        const char* what;
    } cases[] = {
        {"C6 FC CB DC 8E B6 8E C5", "93 FA 96 7B B6 C5", "kanji and half-width kana"},
        {"C6 FC 0D 0A 41", "93 FA 0D 0A 41", "line break and ASCII"},
        {"8E 41", "8E 41", "8E before a non-kana byte is copied"},
        {"8E DF 8E E0", "DF 8E E0 FE", "8E E0 is no kana; E0 pairs with the 0 past the end"},
        {"8F A1 A1", "8F 81 40", "the three-byte form is not recognised"},
        {"41 C6", "41 93 FE", "a last code byte pairs with the 0 past the end"},
        {"8E", "8E", "a lone 8E at the end"},
        {"80 A0 FF", "80 A0 FF", "bytes outside A1..FE are copied"},
        {"", "", "empty"},
    };
    // Each row is compared as hex text, and the label names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(hex(TPzConv::EucToSJis(bytes(c.euc))), dump(c.sjis)) << c.what;
}

}  // namespace
