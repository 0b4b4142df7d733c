// The one-character operations: JIS <-> Shift_JIS codes, hexadecimal and Base64 digits.
#include "codeconv/logic/DigitTables.h"
#include "codeconv/logic/JisArithmetic.h"
#include "codeconv/logic/PzConv.h"

using namespace pzconv;

std::string TPzConv::Jis_SJis(std::uint8_t j1, std::uint8_t j2) {
    // A first byte outside the JIS row range yields an empty string instead of a pair.
    if (!isJisRowByte(j1)) return {};
    const BytePair p = jisToSjis(j1, j2);
    return {static_cast<char>(p.first), static_cast<char>(p.second)};
}

std::string TPzConv::SJis_Jis(std::uint8_t s1, std::uint8_t s2) {
    const BytePair p = sjisToJis(s1, s2);
    return {static_cast<char>(p.first), static_cast<char>(p.second)};
}

// kHexValue maps every non-hex byte to 0, so 'g' and '0' both give 0.
std::uint8_t TPzConv::Hex2Int(std::uint8_t c) { return kHexValue[c]; }

std::string TPzConv::Int2Hex(std::uint8_t c) {
    return {static_cast<char>(kHexDigits[c >> 4]), static_cast<char>(kHexDigits[c & 15])};
}

// Bytes outside the alphabet, '=' included, give kB64Outside (64).
std::uint8_t TPzConv::B642Int(std::uint8_t c) { return kB64Value[c]; }

// Values of 64 and above come out as '='.
std::uint8_t TPzConv::Int2B64(std::uint8_t v) { return v < 64 ? kB64Digits[v] : '='; }
