// The conversion every mail text takes last on its way to ISO-2022-JP: bytes below 0x80
// pass unchanged (text already in ISO-2022-JP is read with its escapes, so it comes out
// the same and a line of it can be split between characters), Shift_JIS pairs become
// JIS X 0208 codes, half-width katakana become full-width ones (a following sound mark
// joined where the pair exists), and bytes that form no character are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mail {

// One character of the result: a byte of the one-byte set, or a JIS X 0208 pair.
struct JisChar {
    char first = 0;
    char second = 0;
    bool twoByte = false;
};

std::vector<JisChar> JisChars(std::string_view sjis);

// The characters as ISO-2022-JP bytes: ESC $ B before a run of pairs, ESC ( B after it,
// so the text always ends in the one-byte set.
std::string JisBytes(const JisChar* chars, std::size_t count);
std::size_t JisByteCount(const JisChar* chars, std::size_t count);

// The characters as ISO-2022-JP strings of at most maxBytes bytes each (maxBytes >= 8),
// split only between characters, every string back in the one-byte set at its end.
std::vector<std::string> JisPieces(const JisChar* chars, std::size_t count, std::size_t maxBytes);

// One line (no line break inside) through the conversion.
std::string SecondPassJis(std::string_view line);

}  // namespace mail
