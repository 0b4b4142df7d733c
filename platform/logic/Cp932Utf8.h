// UTF-8 reading and writing for the CP932 codec's inner loops. Internal to the codec.
#pragma once

#include <cstddef>

namespace cp932::detail {

// One UTF-8 sequence: its code point and byte count, or length 0 when the byte at the
// start does not begin a well-formed sequence (stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, or cut short by the end of the input).
struct Utf8Char {
    char32_t cp;
    int length;
};

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Reads at most avail bytes from p (avail >= 1).
inline Utf8Char readUtf8(const unsigned char* p, std::size_t avail) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return {b0, 1};
    if (b0 < 0xC2) return {0, 0};
    if (b0 < 0xE0) {
        if (avail < 2 || !isContinuation(p[1])) return {0, 0};
        return {(b0 & 0x1Fu) << 6 | (p[1] & 0x3Fu), 2};
    }
    if (b0 < 0xF0) {
        // E0 needs A0..BF next (no overlongs); ED needs 80..9F (no surrogates).
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        if (avail < 3 || p[1] < lo || p[1] > hi || !isContinuation(p[2])) return {0, 0};
        return {(b0 & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu), 3};
    }
    if (b0 < 0xF5) {
        // F0 needs 90..BF next (no overlongs); F4 needs 80..8F (nothing past U+10FFFF).
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (avail < 4 || p[1] < lo || p[1] > hi || !isContinuation(p[2]) ||
            !isContinuation(p[3]))
            return {0, 0};
        return {(b0 & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 |
                    (p[3] & 0x3Fu),
                4};
    }
    return {0, 0};
}

// Writes cp (a valid scalar value) at w; returns the position after it.
inline char* writeUtf8(char* w, char32_t cp) {
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | cp >> 6);
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | cp >> 12);
        *w++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | cp >> 18);
        *w++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

}  // namespace cp932::detail
