// Digit alphabets of the URL and Base64 codings, as lookup tables for the hot loops.
#pragma once

#include <array>
#include <cstdint>

namespace pzconv {

inline constexpr char kHexDigits[] = "0123456789abcdef";

// Every byte that is not a hexadecimal digit counts 0.
inline constexpr std::array<std::uint8_t, 256> kHexValue = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        t['a' + i] = static_cast<std::uint8_t>(10 + i);
        t['A' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return t;
}();

inline constexpr char kB64Digits[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline constexpr std::uint8_t kB64Outside = 64;  // "=" included

inline constexpr std::array<std::uint8_t, 256> kB64Value = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kB64Outside);
    for (int i = 0; i < 64; ++i) t[static_cast<std::uint8_t>(kB64Digits[i])] = static_cast<std::uint8_t>(i);
    return t;
}();

}  // namespace pzconv
