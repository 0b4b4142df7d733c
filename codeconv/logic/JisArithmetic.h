// Byte arithmetic between Shift_JIS and JIS X 0208 codes, and the byte classes the
// converters branch on. All arithmetic wraps modulo 256, as callers rely on for bytes
// that do not form valid characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/logic/Cp932.h"

namespace pzconv {

using u8 = std::uint8_t;

struct BytePair {
    u8 first;
    u8 second;
};

enum ByteClass : u8 {
    kAscii,     // below 0x80
    kLead,      // 0x81..0x9F, 0xE0..0xFC
    kHalfKana,  // 0xA1..0xDF
    kOtherHigh, // 0x80, 0xA0, 0xFD..0xFF
};

inline constexpr std::array<ByteClass, 256> kByteClass = [] {
    std::array<ByteClass, 256> t{};
    for (int b = 0; b < 256; ++b) {
        auto c = static_cast<u8>(b);
        t[b] = c < 0x80                     ? kAscii
             : cp932::isLeadByte(c)         ? kLead
             : cp932::isHalfWidthKana(c)    ? kHalfKana
                                            : kOtherHigh;
    }
    return t;
}();

inline constexpr bool isLead(u8 c) { return kByteClass[c] == kLead; }

// First JIS byte of a Shift_JIS lead byte, before the "second byte below 0x9F" step.
inline constexpr std::array<u8, 256> kJisRowOfLead = [] {
    std::array<u8, 256> t{};
    for (int s1 = 0; s1 < 256; ++s1)
        t[s1] = static_cast<u8>((s1 >= 0xA0 ? s1 - 0xB0 : s1 - 0x70) * 2);
    return t;
}();

inline constexpr std::array<u8, 256> kJisCellOfTrail = [] {
    std::array<u8, 256> t{};
    for (int s2 = 0; s2 < 256; ++s2)
        t[s2] = static_cast<u8>(s2 < 0x7F ? s2 - 0x1F : s2 < 0x9F ? s2 - 0x20 : s2 - 0x7E);
    return t;
}();

inline constexpr BytePair sjisToJis(u8 s1, u8 s2) {
    return {static_cast<u8>(kJisRowOfLead[s1] - (s2 < 0x9F ? 1 : 0)), kJisCellOfTrail[s2]};
}

// Shift_JIS lead byte of each JIS row byte (0 for bytes outside 0x21..0x7E, never a lead).
inline constexpr std::array<u8, 256> kLeadOfJisRow = [] {
    std::array<u8, 256> t{};
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) t[j1] = static_cast<u8>(((j1 + 1) >> 1) + (j1 >= 0x5F ? 0xB0 : 0x70));
    return t;
}();

// Shift_JIS second byte of each JIS cell byte, for even rows [0] and odd rows [1]: a
// lookup instead of a branch on the row's parity, which random kanji cannot predict.
inline constexpr std::array<std::array<u8, 256>, 2> kTrailOfJisCell = [] {
    std::array<std::array<u8, 256>, 2> t{};
    for (int j2 = 0; j2 < 256; ++j2) {
        t[0][j2] = static_cast<u8>(j2 + 0x7E);
        t[1][j2] = static_cast<u8>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F));
    }
    return t;
}();

inline constexpr bool isJisRowByte(u8 j1) { return j1 >= 0x21 && j1 <= 0x7E; }

// The second byte is not validated; for j1 outside 0x21..0x7E the first byte is 0.
inline constexpr BytePair jisToSjis(u8 j1, u8 j2) { return {kLeadOfJisRow[j1], kTrailOfJisCell[j1 & 1][j2]}; }

// The byte at i, or 0 past the end.
inline u8 byteAt(const u8* s, std::size_t i, std::size_t n) { return i < n ? s[i] : 0; }

}  // namespace pzconv
