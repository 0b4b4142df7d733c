// Small helpers for the codec tests, written independently of the codec's own UTF-8 code.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cp932_test {

// Encodes cp by its range alone and rejects neither surrogates nor values above U+10FFFF, so tests
// can build any escape code point. For example, 0x3042 gives E3 81 82.
inline std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Takes ints so tests can write byte values above 0x7F without casts; each value is truncated to a
// char.
inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Splits well-formed UTF-8 into code points; returns false on any malformed sequence
// (overlong, surrogate, above U+10FFFF, stray or missing continuation bytes).
inline bool codePoints(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // extra is the number of continuation bytes the lead byte announces. 0x80 to 0xC1 and 0xF5
        // and above give -1, because they are continuation bytes, start only overlong forms, or
        // lead past U+10FFFF.
        const int extra = b < 0x80 ? 0 : b < 0xC2 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF5 ? 3 : -1;
        // Rejects a sequence cut off by the end of s.
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
        // Keeps the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for three and
        // 0x07 for four.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin catches overlong forms that the lead byte alone cannot. For example, E0 81 82
        // yields 0x42, which is below 0x800.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace cp932_test
