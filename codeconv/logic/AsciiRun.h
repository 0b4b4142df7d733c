// Copying runs of bytes below 0x80 eight at a time: Japanese text is mostly runs of ASCII
// and runs of two-byte characters, and the ASCII runs pass through every converter as is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pzconv {

inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Number of leading bytes of an 8-byte word (in memory order) that are below 0x80,
// given the word's high-bit mask (non-zero).
inline std::size_t leadingAscii(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
}

// Copies the bytes below 0x80 from s[i] on, stopping at the first byte of 0x80 or more, at
// `stop`, or up to 7 bytes past `stop` (never past n). Writes may run 7 bytes past what
// is copied, so w needs that much spare room. Returns the new i and advances w.
inline std::size_t copyAscii(const std::uint8_t* s, std::size_t i, std::size_t stop,
                             std::size_t n, std::uint8_t*& w) {
    while (i < stop && i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        std::memcpy(w, &word, 8);
        std::uint64_t mask = word & kHighBits;
        if (mask != 0) {
            std::size_t k = leadingAscii(mask);
            i += k;
            w += k;
            return i;
        }
        i += 8;
        w += 8;
    }
    while (i < stop && s[i] < 0x80) *w++ = s[i++];
    return i;
}

}  // namespace pzconv
