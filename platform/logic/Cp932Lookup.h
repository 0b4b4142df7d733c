// Lookups over the generated CP932 tables. Internal to the codec: include it only from
// the codec's own .cpp files (the encode table is 128 KiB of constant data).
#pragma once

#include <array>
#include <cstdint>

#include "platform/logic/Cp932.h"

namespace cp932::detail {

struct DuplicateCode {
    std::uint16_t code;
    char16_t ch;
};

#include "platform/logic/Cp932Table.inc"

inline constexpr int kLeadRows = 60;

// Row of kPairTable for a lead byte: 0x81..0x9F are rows 0..30, 0xE0..0xFC rows 31..59.
constexpr int leadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

constexpr unsigned char rowLead(int row) {
    return static_cast<unsigned char>(row <= 30 ? 0x81 + row : 0xE0 + row - 31);
}

// The character a lone byte 0x80..0xFF decodes to, 0 when none.
constexpr char16_t singleByteChar(unsigned char b) { return kSingleByteTable[b - 0x80]; }

// The character a pair decodes to, 0 when the pair is not reversible.
constexpr char16_t pairChar(unsigned char lead, unsigned char trail) {
    return kPairTable[leadRow(lead)][trail];
}

// Code for every BMP character from U+0080 on: a byte (< 0x100) or a pair; 0 when none.
// Built while compiling from the decode tables, so the two directions cannot disagree;
// a character listed for two codes stops the build.
inline constexpr std::array<std::uint16_t, 0x10000> kEncodeTable = [] {
    std::array<std::uint16_t, 0x10000> table{};
    auto put = [&table](char16_t ch, unsigned code) {
        if (table[ch] != 0) throw "character with two reversible codes";
        table[ch] = static_cast<std::uint16_t>(code);
    };
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        if (kSingleByteTable[b - 0x80] != 0) put(kSingleByteTable[b - 0x80], b);
    for (int row = 0; row < kLeadRows; ++row)
        for (unsigned t = 0; t <= 0xFF; ++t)
            if (kPairTable[row][t] != 0) put(kPairTable[row][t], rowLead(row) << 8 | t);
    return table;
}();

// The character a duplicate pair stands for, 0 when code is not a duplicate.
constexpr char16_t duplicateChar(unsigned code) {
    std::size_t lo = 0, hi = std::size(kDuplicateCodes);
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (kDuplicateCodes[mid].code < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < std::size(kDuplicateCodes) && kDuplicateCodes[lo].code == code
               ? kDuplicateCodes[lo].ch
               : 0;
}

}  // namespace cp932::detail
