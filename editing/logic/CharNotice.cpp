/*
 * Builds the status bar notice for characters that were replaced by '?'. Utf8Of encodes the first
 * character for display, and Showable decides whether it is quoted at all. Its code point is
 * always shown, and any further characters are only counted.
 */
#include "editing/logic/CharNotice.h"

#include <cstdio>

namespace editing {
namespace {

// Takes one to four bytes depending on the code point's range. For example, U+00E9 gives 0xC0 | 3
// = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// A control character or a lone surrogate would not show, or not be text at all: the
// code point says what it was.
bool Showable(char32_t cp) {
    return cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0) && !(cp >= 0xD800 && cp < 0xE000) && cp <= 0x10FFFF;
}

}  // namespace

std::string CharsWithoutCodeNotice(const std::vector<char32_t>& chars) {
    // An empty list gives an empty notice.
    if (chars.empty()) return {};
    const char32_t first = chars.front();
    char code[16];
    // %04X pads to at least four hex digits, so U+0041 prints as "(U+0041)". Code points above
    // U+FFFF print with more digits.
    std::snprintf(code, sizeof code, "(U+%04X)", static_cast<unsigned>(first));
    std::string text = "Shift_JIS で保存できない文字";
    // A character that is not showable is left out of the brackets, and only its code point is
    // printed.
    if (Showable(first)) text += "「" + Utf8Of(first) + "」";
    text += code;
    // Every character after the first is counted. With three characters the notice reads "ほか2文字".
    if (chars.size() > 1) text += " ほか" + std::to_string(chars.size() - 1) + "文字";
    return text + " を「?」にしました";
}

}  // namespace editing
