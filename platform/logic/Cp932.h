// Code page 932 (Shift_JIS as Windows writes it) <-> UTF-8, as a bijection on bytes.
//
// The memo is a byte string; the editor shows UTF-8. Every byte string must survive
// decode then encode unchanged, so anything that has no round-tripping Unicode
// character (undefined single bytes, lone lead bytes, invalid pairs, the NEC/IBM
// duplicate codes) decodes to an "escape": one code point in plane 15 (private use)
// that encodes back to exactly the original byte or pair.
//
//   single byte b   -> U+F0000 + b           (b = 0x00..0xFF)
//   pair  l t       -> U+F0000 + (l<<8 | t)  (l a lead byte, so always >= U+F8100)
//
// Unit of decoding: a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it form one
// character, unless that byte is NUL, CR or LF or there is none (then the lead byte
// stands alone). CR and LF never join a pair, so line structure is the same on both
// sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cp932 {

inline constexpr char32_t kEscapeBase = 0xF0000;

constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }
constexpr bool isEscape(char32_t c) { return c >= kEscapeBase && c <= kEscapeBase + 0xFFFF; }
// Whether a byte after a lead byte joins it: anything but NUL, CR and LF.
constexpr bool canTrail(unsigned char b) { return b != 0x00 && b != 0x0D && b != 0x0A; }
// The escape of a lead byte standing alone (before NUL, CR, LF or the end of the text).
constexpr bool isLoneLeadEscape(char32_t c) {
    return c >= kEscapeBase && c <= kEscapeBase + 0xFF && isLeadByte(static_cast<unsigned char>(c));
}

// Shift_JIS bytes -> UTF-8 display text (escapes as described above).
std::string decode(std::string_view sjis);
// Number of UTF-8 bytes decode() would produce for sjis, without building it.
std::size_t decodedLength(std::string_view sjis);

// Exact inverse of decode() for every string decode() can produce. An escape always
// encodes to its raw byte or pair (U+F0000 + x with x >= 0x100 needs a lead byte as
// high byte, else it has no form). A code point with no Shift_JIS form (never produced
// by decode) is written as '?', and so is every byte of malformed UTF-8.
std::string encode(std::string_view utf8);
// The same in text's own storage: the bytes never outgrow the UTF-8 they come from, so a
// large text is not held twice.
void encodeInPlace(std::string& text);

// Text from outside the program (typing, input method, paste, drop): every character
// without a Shift_JIS form becomes '?', a few well-known look-alikes (U+00A5 YEN SIGN,
// U+203E OVERLINE, U+2014 EM DASH, U+301C WAVE DASH, U+2016, U+2212, U+00A2, U+00A3,
// U+00AC, U+00A6) take the code Windows gives them, and escapes are kept (they come
// back from our own copies).
std::string encodeExternal(std::string_view utf8);
// True when encodeExternal() finds a code for every character of utf8, so that no "?"
// it writes stands for a character it has no code for.
bool encodesExternally(std::string_view utf8);

// Stands for a malformed UTF-8 byte in charsWithoutCode().
inline constexpr char32_t kMalformed = 0xFFFD;
// The characters of utf8 that encodeExternal() writes as '?' for want of a code, each
// once, in the order they first come; a malformed byte counts as kMalformed. So the
// user can be told what did not go in as it was.
std::vector<char32_t> charsWithoutCode(std::string_view utf8);

// Whether text is well-formed UTF-8 (no overlongs, surrogates or code points past
// U+10FFFF).
bool isWellFormedUtf8(std::string_view text);

// Number of Shift_JIS bytes encode() would produce for utf8, without building it.
std::size_t encodedLength(std::string_view utf8);

// The first character of utf8 (not empty): its length in UTF-8 and the number of
// Shift_JIS bytes encode() writes for it. A malformed byte counts as one character of
// one byte each way, as encode() treats it.
struct CharSize {
    int utf8;
    int sjis;
};
CharSize firstCharSize(std::string_view utf8);

// Unicode text for other programs (the clipboard): decode(), except that a duplicate
// code becomes the character Windows gives for it and every other escape becomes
// U+FFFD REPLACEMENT CHARACTER, since private-use characters mean nothing outside.
// Only the program's own copy of the bytes keeps such bytes exactly.
std::string decodeForOthers(std::string_view sjis);

// Shift_JIS bytes of one code point (1 or 2, 0 when it has no form).
// out receives the bytes; returns the count.
int encodeCodePoint(char32_t cp, unsigned char out[2]);

// The character to show for an escape: the raw byte(s) as "x81" / "x8790" blob text
// (upper-case hex: "xFD", "xED7F"), or, for a duplicate code whose character is known,
// that character in UTF-8. "?" for an escape with no form; empty for a non-escape.
std::string escapeLabel(char32_t escape);

}  // namespace cp932
