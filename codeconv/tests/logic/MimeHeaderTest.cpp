// RFC 2047 encoded words "=?ISO-2022-JP?B?...?=".
#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"

using pztest::bytes;
using pztest::dump;
using pztest::hex;

namespace {

const std::string kNihon = "\x93\xFA\x96\x7B";                  // two kanji
const std::string kNihonWord = "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=";  // the same as a word

TEST(MIMEHeaderEncode, Table) {
    // The rows expect text with no two-byte character, half-width kana included, to come back
    // unchanged. Any two-byte character turns the whole input, ASCII and blanks too, into one
    // encoded word of its JIS form, so both the kana setting and the ending escape change the
    // payload.
    const struct {
        TJisByteCodeType end;
        TJisKanaConvType kana;
        std::string in;
        std::string out;
        const char* what;
    } cases[] = {
        {btAscii, ktZenWithDaku, "", "", "empty"},
        {btAscii, ktZenWithDaku, "Re: hello", "Re: hello", "ASCII only"},
        {btAscii, ktZenWithDaku, "\xB1\xB6\xDE", "\xB1\xB6\xDE", "half-width kana only stay as they are"},
        {btAscii, ktZenWithDaku, kNihon, kNihonWord, "two kanji"},
        {btRoman, ktZenWithDaku, "\x93\xFA", "=?ISO-2022-JP?B?GyRCRnwbKEo=?=", "roman ending"},
        {btAscii, ktZenWithDaku, "\x93\xFA\xB1\xDE", "=?ISO-2022-JP?B?GyRCRnwlIiErGyhC?=", "kana widened"},
        {btAscii, ktNone, "\x93\xFA\xB1\xDE", "=?ISO-2022-JP?B?GyRCRnwbKEKx3g==?=", "kana left alone"},
        {btAscii, ktZenWithDaku, "\x93\xFA AB", "=?ISO-2022-JP?B?GyRCRnwbKEIgQUI=?=", "ASCII goes in the word"},
    };
    for (const auto& c : cases) {
        TPzConv conv;
        conv.JisByteCodeType = c.end;
        conv.JisKanaConvType = c.kana;
        EXPECT_EQ(conv.MIMEHeaderEncode(c.in), c.out) << c.what;
    }
}

// 300 copies give 1200 bytes of Shift_JIS, a payload far past RFC 2047's 75-character word limit;
// the test still expects one unfolded word that decodes back.
TEST(MIMEHeaderEncode, LongTextStaysOneUnfoldedWord) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += kNihon;
    const std::string word = TPzConv().MIMEHeaderEncode(text);
    EXPECT_EQ(word.rfind("=?ISO-2022-JP?B?", 0), 0u);
    // The opening is 16 bytes long, so the first ?= after it must be the last two bytes: one word,
    // not several.
    EXPECT_EQ(word.find("?=", 16), word.size() - 2);
    EXPECT_EQ(word.find_first_of(" \t\r\n"), std::string::npos);
    EXPECT_EQ(hex(TPzConv::MIMEHeaderDecode(word)), hex(text));
}

TEST(MIMEHeaderDecode, RoundTripsEncodedText) {
    // None of these texts holds half-width kana, so every kana setting must give them back byte
    // for byte.
    const std::string texts[] = {kNihon, "\x93\xFA\x96\x7B abc \x82\xA0", "x\x88\x9F"};
    for (auto kana : {ktNone, ktZenWithDaku, ktZenSepaDaku}) {
        TPzConv conv;
        conv.JisKanaConvType = kana;
        for (const auto& t : texts) EXPECT_EQ(hex(TPzConv::MIMEHeaderDecode(conv.MIMEHeaderEncode(t))), hex(t));
    }
    TPzConv conv;  // ktZenWithDaku: half-width kana come back full-width
    // B6 DE joins into the single character 83 4B, as HanToZen joins it in the kana table.
    EXPECT_EQ(hex(TPzConv::MIMEHeaderDecode(conv.MIMEHeaderEncode("\x93\xFA\xB6\xDE"))), "93 FA 83 4B");
}

// Of two adjacent words only the first is decoded: the = that starts the second sits right after
// the first closing, so it is copied without a test, and the rest no longer matches an opening.
TEST(MIMEHeaderDecode, DocumentedBehaviours) {
    const struct {
        std::string in;
        std::string out;
        const char* what;
    } cases[] = {
        {"", "", "empty"},
        {"Subject: " + kNihonWord + " end", "Subject: " + kNihon + " end", "a word among text"},
        {kNihonWord, kNihon, "a word closing at the very end"},
        {"=?iso-2022-jp?b?GyRCRnxLXBsoQg==?=", kNihon, "opening in lower case"},
        {"abc " + std::string(kNihonWord, 0, kNihonWord.size() - 2), "abc ", "an unclosed word is dropped"},
        {kNihonWord + kNihonWord, kNihon + "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==",
         "of two adjacent words only the first is decoded"},
        {kNihonWord + " \t" + kNihonWord, kNihon + " \t" + kNihon, "blanks between words stay"},
        {"a?=b", "ab", "a closing outside a word is dropped"},
        {"a?=?=b", "a?=b", "the byte after a closing is not tested"},
        {"=?UTF-8?Q?a?=", "=?UTF-8?Q?a", "other charsets are text; their closing is dropped"},
        {"=?ISO-2022-JP?B?GyRC=?ISO-2022-JP?B?RnxLXBsoQg==?=", kNihon, "an opening inside a word is skipped"},
        {"=?ISO-2022-JP?B?" "?=x", "x", "an empty word"},
        {"abc=?ISO-2022-JP?B", "abc=?ISO-2022-JP?B", "a cut opening is text"},
        {"=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?", "", "a cut closing leaves the word open"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(TPzConv::MIMEHeaderDecode(c.in)), hex(c.out)) << c.what;
}

// Deeply nested or repeated openings and escapes must not cost stack in proportion to
// the input.
TEST(MIMEHeaderDecode, MegabytesOfOpeningsAndEscapesNeedNoStack) {
    // 8 MiB of openings and no closing: each opening only reopens the still empty word, so nothing
    // is written.
    std::string openings;
    while (openings.size() < (8u << 20)) openings += "=?ISO-2022-JP?B?";
    EXPECT_EQ(TPzConv::MIMEHeaderDecode(openings), "");

    std::string escapes = "=?ISO-2022-JP?B?";  // GyRC is ESC $ B
    while (escapes.size() < (8u << 20)) escapes += "GyRC";
    // The ESC $ B groups are only base64 text inside the word, decoded once the closing comes; the
    // test expects them to give nothing, leaving only x.
    EXPECT_EQ(TPzConv::MIMEHeaderDecode(escapes + "?=x"), "x");

    std::string words;
    while (words.size() < (8u << 20)) words += kNihonWord + " ";
    const std::string decoded = TPzConv::MIMEHeaderDecode(words);
    // Words are appended in whole 35-byte units, the 34-byte word plus a blank, so the division is
    // exact. Each unit decodes to 5 bytes: the two kanji and the blank.
    EXPECT_EQ(decoded.size(), words.size() / (kNihonWord.size() + 1) * (kNihon.size() + 1));
}

}  // namespace
