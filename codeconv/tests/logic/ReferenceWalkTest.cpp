// The converters against plain step-by-step walks, on random byte soup that is rich in
// the bytes the rules single out, at lengths that cross the converters' internal blocks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codeconv/logic/PzConv.h"
#include "codeconv/tests/logic/HexBytes.h"
#include "codeconv/tests/logic/ReferenceWalks.h"

namespace {

// Pieces are the byte groups the rules single out: escapes, openings in both letter cases, base64
// groups, percent escapes, and lead-set, kana and mark bytes. Random joins put them side by side,
// such as a lead byte before an escape or a mark after a second byte.
const std::vector<std::string> kPieces = {
    "a", "Z", " ", "\r\n", "%", "+", "=", "?", "?=", "=?ISO-2022-JP?B?", "=?iso-2022-jp?b?",
    "GyRC", "GyhC", "RnxL", "QQ==", "\x1B$B", "\x1B(B", "\x1B(J", "\x1B(I", "\x1B",
    std::string(1, '\0'), "\x80", "\xA0", "\xFD", "\xFF", "\x8E", "\x8F", "\xB6", "\xCA", "\xB3",
    "\xDE", "\xDF", "\xA6", "\x81", "\x93\xFA", "\x96\x7B", "\xE0\x40", "\xFC\xFC", "\x81\x81",
    "\x83\x94", "\xC6\xFC", "\xA1\xA1", "%8c", "%2B", "%g", "0123456789abcdef",
};

std::string soup(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255), mode(0, 3);
    std::string s;
    while (s.size() < length) {
        // One step in four adds one random byte, the other three a whole piece, so the text can
        // overshoot length by up to one piece.
        if (mode(rng) == 0) s += static_cast<char>(anyByte(rng));
        else s += kPieces[pick(rng)];
    }
    s.resize(length);  // may cut a piece: a lone lead byte or a half escape at the end
    return s;
}

std::vector<std::string> inputs() {
    // A fixed seed gives the same inputs on every run, so a failure repeats.
    std::mt19937 rng(31337);
    std::vector<std::string> out;
    // 300 short inputs of 0 to 64 bytes reach edge cases cheaply; 12 long ones of 16000 to 50000
    // bytes reach far longer texts.
    std::uniform_int_distribution<std::size_t> shortLen(0, 64), longLen(16000, 50000);
    for (int i = 0; i < 300; ++i) out.push_back(soup(rng, shortLen(rng)));
    for (int i = 0; i < 12; ++i) out.push_back(soup(rng, longLen(rng)));
    return out;
}

TEST(AgainstReferenceWalks, ShiftJisToJisAndEuc) {
    for (const auto& s : inputs())
        for (auto kt : {ktNone, ktZenWithDaku, ktZenSepaDaku}) {
            TPzConv conv;
            conv.JisKanaConvType = kt;
            for (auto bt : {btAscii, btRoman}) {
                conv.JisByteCodeType = bt;
                ASSERT_EQ(conv.SJisToJis(s), reference::sjisToJis(s, bt, kt)) << pztest::hex(s);
            }
            // SJisToEuc has no ending setting, so it is checked once per kana setting, outside the
            // loop over endings.
            ASSERT_EQ(conv.SJisToEuc(s), reference::sjisToEuc(s, kt)) << pztest::hex(s);
        }
}

TEST(AgainstReferenceWalks, Widening) {
    for (const auto& s : inputs()) {
        ASSERT_EQ(TPzConv::HanToZen(s), reference::widen(s, true)) << pztest::hex(s);
        ASSERT_EQ(TPzConv::HanToZen2(s), reference::widen(s, false)) << pztest::hex(s);
    }
}

TEST(AgainstReferenceWalks, Decoders) {
    for (const auto& s : inputs()) {
        ASSERT_EQ(TPzConv::JisToSJis(s), reference::jisToSjis(s)) << pztest::hex(s);
        ASSERT_EQ(TPzConv::EucToSJis(s), reference::eucToSjis(s)) << pztest::hex(s);
        ASSERT_EQ(TPzConv::WebDecode(s), reference::webDecode(s)) << pztest::hex(s);
        ASSERT_EQ(TPzConv::MIMEHeaderDecode(s), reference::mimeHeaderDecode(s)) << pztest::hex(s);
    }
}

}  // namespace
