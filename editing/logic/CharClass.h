// The character-class conversions of the Convert menu, over Shift_JIS text.
//
// Every function walks its input by character from the start (see ShiftJis.h); bytes a
// mapping has nothing for stay exactly as they were: invalid pairs, lone lead bytes,
// NUL, undefined single bytes, kanji, and so on. Of the duplicate NEC/IBM codes only
// the NEC copies of ＇ and ＂ (EEFB, EEFC) change: they narrow to ' and " as the IBM
// codes the widening produces (FA56, FA57) do.
#pragma once

#include <string>
#include <string_view>

namespace editing {

// a-z and the two-byte Latin, Greek and Cyrillic small letters to their capitals.
// Same byte length.
std::string ToUpperSjis(std::string_view text);
// The reverse of ToUpperSjis. Same byte length.
std::string ToLowerSjis(std::string_view text);

// Printable ASCII (the space included) and half-width katakana to their full-width
// forms; a half-width katakana followed by a half-width voiced or semi-voiced mark
// becomes the one voiced katakana where the code page has it. At most twice as long.
// Also the mapping behind the selection count of the status bar.
std::string ToFullWidth(std::string_view text);

// Full-width ASCII forms and the ideographic space to ASCII, full-width katakana (and
// the kana punctuation) to half-width katakana, a voiced katakana to its base plus the
// half-width mark. At most as long as the input.
std::string ToHalfWidth(std::string_view text);

// Hiragana to katakana of the same sound. Same byte length.
std::string ToKatakana(std::string_view text);
// Katakana to hiragana; ヴ, ヵ and ヶ have no hiragana in the code page and stay.
// Same byte length.
std::string ToHiragana(std::string_view text);

enum class CharConversion { ToUpper, ToLower, ToZenkaku, ToHankaku, ToHiragana, ToKatakana };

std::string Convert(CharConversion conversion, std::string_view text);

}  // namespace editing
