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

inline constexpr bool isJisRowByte(u8 j1) { return j1 >= 0x21 && j1 <= 0x7E; }

// Only for j1 in 0x21..0x7E; the second byte is not validated.
inline constexpr BytePair jisToSjis(u8 j1, u8 j2) {
    u8 s2 = (j1 & 1) ? static_cast<u8>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F))
                     : static_cast<u8>(j2 + 0x7E);
    u8 s1 = static_cast<u8>(((j1 + 1) >> 1) + (j1 >= 0x5F ? 0xB0 : 0x70));
    return {s1, s2};
}

// The byte at i, or 0 past the end.
inline u8 byteAt(const u8* s, std::size_t i, std::size_t n) { return i < n ? s[i] : 0; }

}  // namespace pzconv
