#include "editing/logic/WidthTables.h"

#include <array>
#include <cstdint>

namespace editing::width {
namespace {

using sjis::Code;
using sjis::CodeOf;

constexpr Code Symbol(int cell) { return CodeOf(1, cell); }
// Katakana by Unicode code point: row 5 lists U+30A1-U+30F6 in order.
constexpr Code Katakana(char32_t cp) { return CodeOf(5, static_cast<int>(cp - 0x30A0)); }

// The full-width forms of 0x20-0x7E. ＂ and ＇ are not in the JIS grid; the code page
// has them among the IBM extensions (FA57, FA56), which is where Windows puts them.
constexpr Code kAsciiFull[95] = {
    Symbol(1),  Symbol(10), 0xFA57,     Symbol(84), Symbol(80), Symbol(83), Symbol(85),  //  !"#$%&
    0xFA56,     Symbol(42), Symbol(43), Symbol(86), Symbol(60), Symbol(4),  Symbol(61),  // '()*+,-
    Symbol(5),  Symbol(31),                                                              // ./
    CodeOf(3, 16), CodeOf(3, 17), CodeOf(3, 18), CodeOf(3, 19), CodeOf(3, 20),          // 0-4
    CodeOf(3, 21), CodeOf(3, 22), CodeOf(3, 23), CodeOf(3, 24), CodeOf(3, 25),          // 5-9
    Symbol(7),  Symbol(8),  Symbol(67), Symbol(65), Symbol(68), Symbol(9),  Symbol(87),  // :;<=>?@
    CodeOf(3, 33), CodeOf(3, 34), CodeOf(3, 35), CodeOf(3, 36), CodeOf(3, 37),          // A-E
    CodeOf(3, 38), CodeOf(3, 39), CodeOf(3, 40), CodeOf(3, 41), CodeOf(3, 42),          // F-J
    CodeOf(3, 43), CodeOf(3, 44), CodeOf(3, 45), CodeOf(3, 46), CodeOf(3, 47),          // K-O
    CodeOf(3, 48), CodeOf(3, 49), CodeOf(3, 50), CodeOf(3, 51), CodeOf(3, 52),          // P-T
    CodeOf(3, 53), CodeOf(3, 54), CodeOf(3, 55), CodeOf(3, 56), CodeOf(3, 57),          // U-Y
    CodeOf(3, 58),                                                                       // Z
    Symbol(46), Symbol(32), Symbol(47), Symbol(16), Symbol(18), Symbol(14),              // [\]^_`
    CodeOf(3, 65), CodeOf(3, 66), CodeOf(3, 67), CodeOf(3, 68), CodeOf(3, 69),          // a-e
    CodeOf(3, 70), CodeOf(3, 71), CodeOf(3, 72), CodeOf(3, 73), CodeOf(3, 74),          // f-j
    CodeOf(3, 75), CodeOf(3, 76), CodeOf(3, 77), CodeOf(3, 78), CodeOf(3, 79),          // k-o
    CodeOf(3, 80), CodeOf(3, 81), CodeOf(3, 82), CodeOf(3, 83), CodeOf(3, 84),          // p-t
    CodeOf(3, 85), CodeOf(3, 86), CodeOf(3, 87), CodeOf(3, 88), CodeOf(3, 89),          // u-y
    CodeOf(3, 90),                                                                       // z
    Symbol(48), Symbol(35), Symbol(49), Symbol(33),                                      // {|}~
};

// The full-width forms of 0xA1-0xDF (U+FF61-U+FF9F). The marks ﾞﾟ standing alone
// become the spacing marks ゛゜, the only ones the code page has.
constexpr Code kKanaFull[63] = {
    Symbol(3),  Symbol(54), Symbol(55), Symbol(2),  Symbol(6),                // ｡｢｣､･
    Katakana(0x30F2),                                                         // ｦ
    Katakana(0x30A1), Katakana(0x30A3), Katakana(0x30A5), Katakana(0x30A7),   // ｧｨｩｪ
    Katakana(0x30A9), Katakana(0x30E3), Katakana(0x30E5), Katakana(0x30E7),   // ｫｬｭｮ
    Katakana(0x30C3),                                                         // ｯ
    Symbol(28),                                                               // ｰ
    Katakana(0x30A2), Katakana(0x30A4), Katakana(0x30A6), Katakana(0x30A8),   // ｱｲｳｴ
    Katakana(0x30AA),                                                         // ｵ
    Katakana(0x30AB), Katakana(0x30AD), Katakana(0x30AF), Katakana(0x30B1),   // ｶｷｸｹ
    Katakana(0x30B3),                                                         // ｺ
    Katakana(0x30B5), Katakana(0x30B7), Katakana(0x30B9), Katakana(0x30BB),   // ｻｼｽｾ
    Katakana(0x30BD),                                                         // ｿ
    Katakana(0x30BF), Katakana(0x30C1), Katakana(0x30C4), Katakana(0x30C6),   // ﾀﾁﾂﾃ
    Katakana(0x30C8),                                                         // ﾄ
    Katakana(0x30CA), Katakana(0x30CB), Katakana(0x30CC), Katakana(0x30CD),   // ﾅﾆﾇﾈ
    Katakana(0x30CE),                                                         // ﾉ
    Katakana(0x30CF), Katakana(0x30D2), Katakana(0x30D5), Katakana(0x30D8),   // ﾊﾋﾌﾍ
    Katakana(0x30DB),                                                         // ﾎ
    Katakana(0x30DE), Katakana(0x30DF), Katakana(0x30E0), Katakana(0x30E1),   // ﾏﾐﾑﾒ
    Katakana(0x30E2),                                                         // ﾓ
    Katakana(0x30E4), Katakana(0x30E6), Katakana(0x30E8),                     // ﾔﾕﾖ
    Katakana(0x30E9), Katakana(0x30EA), Katakana(0x30EB), Katakana(0x30EC),   // ﾗﾘﾙﾚ
    Katakana(0x30ED),                                                         // ﾛ
    Katakana(0x30EF), Katakana(0x30F3),                                       // ﾜﾝ
    Symbol(11), Symbol(12),                                                   // ﾞﾟ
};

constexpr unsigned char kU = 0xB3;  // ｳ, whose voiced form ヴ lies outside the run

// In the katakana row the voiced form follows its base at once and the semi-voiced
// one comes next: カガ, ハバパ.
constexpr bool TakesVoicedMark(unsigned char kana) {
    return (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
}
constexpr bool TakesSemiVoicedMark(unsigned char kana) { return kana >= 0xCA && kana <= 0xCE; }

// ＇ and ＂ also appear among the NEC-selected IBM extensions; those copies decode to
// the same Unicode characters, so they narrow the same way.
constexpr Code kNecApostrophe = 0xEEFB;
constexpr Code kNecQuotation = 0xEEFC;

// Packed half-width forms: first byte, mark << 8; 0 for none.
using HalfTable = std::array<std::uint16_t, 0x10000>;

constexpr std::uint16_t Pack(unsigned char first, unsigned char mark = 0) {
    return static_cast<std::uint16_t>(first | mark << 8);
}

HalfTable BuildHalfTable() {
    HalfTable table{};
    for (unsigned b = 0x20; b <= 0x7E; ++b) table[FullWidthOfAscii(b)] = Pack(b);
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {
        table[FullWidthOfKana(b)] = Pack(b);
        for (unsigned char mark : {kVoicedMark, kSemiVoicedMark}) {
            const Code joined = JoinedKana(b, mark);
            if (joined != 0) table[joined] = Pack(b, mark);
        }
    }
    table[kNecApostrophe] = Pack('\'');
    table[kNecQuotation] = Pack('"');
    return table;
}

}  // namespace

Code FullWidthOfAscii(unsigned char ascii) { return kAsciiFull[ascii - 0x20]; }

Code FullWidthOfKana(unsigned char kana) { return kKanaFull[kana - 0xA1]; }

Code JoinedKana(unsigned char kana, unsigned char mark) {
    if (mark == kVoicedMark && kana == kU) return Katakana(0x30F4);
    const bool joins = mark == kVoicedMark ? TakesVoicedMark(kana)
                       : mark == kSemiVoicedMark ? TakesSemiVoicedMark(kana)
                                                 : false;
    if (!joins) return 0;
    const sjis::RowCell base = sjis::RowCellOf(FullWidthOfKana(kana));
    return CodeOf(base.row, base.cell + (mark == kVoicedMark ? 1 : 2));
}

HalfForm HalfWidthOf(Code code) {
    static const HalfTable table = BuildHalfTable();
    const std::uint16_t packed = table[code];
    HalfForm form;
    if (packed == 0) return form;
    form.bytes[0] = packed & 0xFF;
    form.bytes[1] = packed >> 8;
    form.length = form.bytes[1] != 0 ? 2 : 1;
    return form;
}

}  // namespace editing::width
