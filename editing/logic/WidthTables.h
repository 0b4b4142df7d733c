// The correspondences between half-width and full-width characters in Shift_JIS, as the
// Unicode full-width ASCII forms (U+FF01-U+FF5E) and half-width katakana forms
// (U+FF61-U+FF9F) give them, placed on the code page's grid.
#pragma once

#include "editing/logic/JisLayout.h"

namespace editing::width {

constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ

constexpr bool IsPrintableAscii(unsigned char b) { return b >= 0x20 && b <= 0x7E; }

// Full-width code of a printable ASCII byte.
sjis::Code FullWidthOfAscii(unsigned char ascii);

// Full-width code of a half-width katakana byte (0xA1-0xDF, punctuation and marks
// included).
sjis::Code FullWidthOfKana(unsigned char kana);

// The voiced (mark 0xDE) or semi-voiced (0xDF) katakana that kana followed by mark
// becomes, or 0 when the code page has no such character.
sjis::Code JoinedKana(unsigned char kana, unsigned char mark);

// Half-width form of a two-byte character: one byte, two (base and mark), or none.
struct HalfForm {
    unsigned char bytes[2] = {0, 0};
    int length = 0;
};
HalfForm HalfWidthOf(sjis::Code code);

}  // namespace editing::width
