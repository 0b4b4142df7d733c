// Small helpers for tests over Shift_JIS byte strings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/logic/Cp932.h"

namespace sjistest {

// A two-byte character from its code, e.g. Code(0x82A0) is あ.
inline std::string Code(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Hex dump for failure messages: "82 A0 61".
inline std::string Hex(std::string_view s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// The display text of Shift_JIS bytes, through the program's codec.
inline std::string Utf8(std::string_view sjis) { return cp932::decode(sjis); }

// Every byte pair a lead byte can start (second byte 0x01-0xFF; NUL never joins).
inline std::vector<std::uint16_t> AllPairs() {
    std::vector<std::uint16_t> codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x01; trail <= 0xFF; ++trail)
            codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
    }
    return codes;
}

// Random byte strings over a small alphabet rich in the bytes that make boundaries
// interesting: lead bytes, bytes that are both lead and trail, NUL, CR, LF, kana, marks.
class RandomSjis {
public:
    explicit RandomSjis(unsigned seed) : rng_(seed) {}

    std::string Text(std::size_t maxLength) {
        std::string s(Below(maxLength + 1), '\0');
        for (char& c : s) c = static_cast<char>(kAlphabet[Below(sizeof kAlphabet)]);
        return s;
    }
    // Long runs of plain ASCII with the odd byte of the alphabet above in between.
    std::string MostlyAscii(std::size_t maxLength) {
        std::string s(Below(maxLength + 1), '\0');
        for (char& c : s)
            c = Below(8) == 0 ? static_cast<char>(kAlphabet[Below(sizeof kAlphabet)])
                              : static_cast<char>(0x20 + Below(0x5F));
        return s;
    }
    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng_);
    }

private:
    static constexpr unsigned char kAlphabet[] = {'a', 'a', 'A', 'b', ' ', 0x81, 0x82, 0x82,
                                                  0xE0, 0x00, '\r', '\n', 0xA0, 0xB6,
                                                  0xCA, 0xDE, 0xDF, 0x40, 0x9F};
    std::mt19937 rng_;
};

}  // namespace sjistest
