// Byte strings written as hex ("93 FA 20"), so cases read like dumps and failures print
// as dumps.
#pragma once

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pztest {

inline std::string bytes(std::string_view hex) {
    std::string out;
    std::string digits;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("bad hex");
        digits += c;
        if (digits.size() == 2) {
            out += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    if (!digits.empty()) throw std::invalid_argument("odd hex digit count");
    return out;
}

inline std::string hex(std::string_view s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

// Canonical spelling of a hex dump, for comparing with hex().
inline std::string dump(std::string_view hexText) { return hex(bytes(hexText)); }

}  // namespace pztest
