// Where the characters of JIS X 0208 sit in Shift_JIS.
//
// The character set is a grid of 94 rows by 94 cells; Shift_JIS packs two rows under
// one lead byte. Rows 1-8 hold what the character mappings care about: symbols (1-2),
// digits and Latin letters (3), hiragana (4), katakana (5), Greek (6), Cyrillic (7).
#pragma once

#include <cstdint>

namespace sjis {

using Code = std::uint16_t;  // a two-byte character: lead << 8 | trail

struct RowCell {
    int row = 0;   // 1..94, 0 when the code is no grid position
    int cell = 0;  // 1..94
};

constexpr Code CodeOf(int row, int cell) {
    int lead = (row - 1) / 2 + 0x81;
    if (lead > 0x9F) lead += 0x40;
    // Odd rows use trail bytes 0x40-0x9E, skipping 0x7F; even rows 0x9F-0xFC.
    int trail = row % 2 == 1 ? cell + 0x3F + (cell >= 64 ? 1 : 0) : cell + 0x9E;
    return static_cast<Code>(lead << 8 | trail);
}

constexpr RowCell RowCellOf(Code code) {
    int lead = code >> 8, trail = code & 0xFF;
    int pairIndex;
    if (lead >= 0x81 && lead <= 0x9F) pairIndex = lead - 0x81;
    else if (lead >= 0xE0 && lead <= 0xEF) pairIndex = lead - 0xE0 + 31;
    else return {};
    if (trail >= 0x40 && trail <= 0x7E) return {pairIndex * 2 + 1, trail - 0x3F};
    if (trail >= 0x80 && trail <= 0x9E) return {pairIndex * 2 + 1, trail - 0x40};
    if (trail >= 0x9F && trail <= 0xFC) return {pairIndex * 2 + 2, trail - 0x9E};
    return {};
}

constexpr Code CodeAt(const unsigned char* p) { return static_cast<Code>(p[0] << 8 | p[1]); }

}  // namespace sjis
