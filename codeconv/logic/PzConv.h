// TPzConv: Japanese text code conversion between Shift_JIS (code page 932), ISO-2022-JP
// and EUC-JP, half-width katakana widening, Base64, MIME encoded words and URL text.
//
// Every operation is a pure function of its input and of the two properties; none fails,
// every input gives a result. Strings are byte strings. Where an operation reads the byte
// after the last one, it reads 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/logic/Cp932.h"

// Which escape ends a run of two-byte characters in ISO-2022-JP output.
enum TJisByteCodeType : std::uint8_t {
    btAscii = 0,  // ESC ( B
    btRoman = 1,  // ESC ( J
};

// What happens to half-width katakana before Shift_JIS text becomes JIS, EUC-JP or a
// MIME word.
enum TJisKanaConvType : std::uint8_t {
    ktNone = 0,         // left as they are
    ktZenWithDaku = 1,  // HanToZen: a following sound mark joins its katakana
    ktZenSepaDaku = 2,  // HanToZen2: every half-width character becomes one full-width one
};

class TPzConv {
public:
    TPzConv() = default;

    TJisByteCodeType JisByteCodeType = btAscii;
    TJisKanaConvType JisKanaConvType = ktZenWithDaku;

    // Full-width Shift_JIS code (first, second byte) of each half-width byte 0xA1..0xDF,
    // indexed by the byte minus 0xA1.
    static constexpr std::uint8_t CODE_TABLE[63][2] = {
        {0x81, 0x42}, {0x81, 0x75}, {0x81, 0x76}, {0x81, 0x41}, {0x81, 0x45},  // A1..A5
        {0x83, 0x92},                                                          // A6
        {0x83, 0x40}, {0x83, 0x42}, {0x83, 0x44}, {0x83, 0x46}, {0x83, 0x48},  // A7..AB
        {0x83, 0x83}, {0x83, 0x85}, {0x83, 0x87}, {0x83, 0x62},                // AC..AF
        {0x81, 0x5B},                                                          // B0
        {0x83, 0x41}, {0x83, 0x43}, {0x83, 0x45}, {0x83, 0x47}, {0x83, 0x49},  // B1..B5
        {0x83, 0x4A}, {0x83, 0x4C}, {0x83, 0x4E}, {0x83, 0x50}, {0x83, 0x52},  // B6..BA
        {0x83, 0x54}, {0x83, 0x56}, {0x83, 0x58}, {0x83, 0x5A}, {0x83, 0x5C},  // BB..BF
        {0x83, 0x5E}, {0x83, 0x60}, {0x83, 0x63}, {0x83, 0x65}, {0x83, 0x67},  // C0..C4
        {0x83, 0x69}, {0x83, 0x6A}, {0x83, 0x6B}, {0x83, 0x6C}, {0x83, 0x6D},  // C5..C9
        {0x83, 0x6E}, {0x83, 0x71}, {0x83, 0x74}, {0x83, 0x77}, {0x83, 0x7A},  // CA..CE
        {0x83, 0x7D}, {0x83, 0x7E}, {0x83, 0x80}, {0x83, 0x81}, {0x83, 0x82},  // CF..D3
        {0x83, 0x84}, {0x83, 0x86}, {0x83, 0x88},                              // D4..D6
        {0x83, 0x89}, {0x83, 0x8A}, {0x83, 0x8B}, {0x83, 0x8C}, {0x83, 0x8D},  // D7..DB
        {0x83, 0x8F}, {0x83, 0x93},                                            // DC, DD
        {0x81, 0x4A}, {0x81, 0x4B},                                            // DE, DF
    };

    // One JIS X 0208 code to Shift_JIS: two bytes, or empty when j1 is outside 0x21..0x7E.
    // The second byte is not validated.
    static std::string Jis_SJis(std::uint8_t j1, std::uint8_t j2);
    // One Shift_JIS code to JIS X 0208, without any check.
    static std::string SJis_Jis(std::uint8_t s1, std::uint8_t s2);

    static constexpr bool IsHanKana(std::uint8_t c) { return cp932::isHalfWidthKana(c); }
    static constexpr bool IsDakuten(std::uint8_t c) {
        return c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || IsHanDakuten(c);
    }
    static constexpr bool IsHanDakuten(std::uint8_t c) { return c >= 0xCA && c <= 0xCE; }
    static constexpr bool IsEuc(std::uint8_t c) { return c >= 0xA1 && c <= 0xFE; }

    static std::uint8_t Hex2Int(std::uint8_t c);
    static std::string Int2Hex(std::uint8_t c);  // two lower-case digits
    static std::uint8_t B642Int(std::uint8_t c);  // 64 for anything outside the alphabet
    static std::uint8_t Int2B64(std::uint8_t v);  // "=" for 64..255

    static std::string HanToZen(std::string_view s);
    static std::string HanToZen2(std::string_view s);

    std::string SJisToJis(std::string_view s) const;
    static std::string JisToSJis(std::string_view s);
    std::string SJisToEuc(std::string_view s) const;
    static std::string EucToSJis(std::string_view s);

    static std::string WebEncode(std::string_view s);
    static std::string WebDecode(std::string_view s);

    static std::string B64Encode(std::string_view s);
    static std::string B64Decode(std::string_view s);

    std::string MIMEHeaderEncode(std::string_view s) const;
    static std::string MIMEHeaderDecode(std::string_view s);
};
