// How a Shift_JIS byte string splits into characters.
//
// Reading a text from its start, a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after
// it form one two-byte character; every other byte is a one-byte character. A zero byte
// never joins a lead byte, so a lead byte before a NUL (or at the very end) stands alone.
//
// Note: the CP932 codec additionally keeps CR and LF out of pairs so that line structure
// survives decoding. Search and the character mappings follow the rule above, so a lead
// byte followed by CR still swallows that CR here.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/logic/Cp932.h"

namespace sjis {

constexpr bool IsLeadByte(unsigned char b) { return cp932::isLeadByte(b); }
constexpr bool IsHalfWidthKana(unsigned char b) { return cp932::isHalfWidthKana(b); }

// Length (1 or 2) of the character starting at offset i, which must be a character start.
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                   text[i + 1] != '\0'
               ? 2
               : 1;
}

// True when a character begins at offset, exactly as reading the text from its start
// would say, but found by counting the lead bytes that stand right before offset (the
// cost is the length of that run, not of the text). The end of the text counts as a start.
bool IsCharStart(std::string_view text, std::size_t offset);

// Start of the run of lead bytes that ends right before offset (offset itself when the
// byte before it is not a lead byte). Such a run always begins at a character start,
// which makes it a safe place to resume reading the text.
std::size_t LeadRunStart(std::string_view text, std::size_t offset);

enum class ByteKind { Single, Lead, Trail };

// The byte at offset (< text.size()): one-byte character, first byte of a two-byte character, or its
// second byte. A lead byte that starts a character is Lead even when a NUL or nothing follows
// it (that is the counting rule's answer; the NUL after it is Single all the same).
ByteKind ByteKindAt(std::string_view text, std::size_t offset);

}  // namespace sjis
