/*
 * Decides where Shift_JIS characters begin by looking back only over the run of lead bytes before
 * an offset. ByteKindAt classifies a single byte on top of IsCharStart.
 */
#include "editing/logic/ShiftJis.h"

namespace sjis {

std::size_t LeadRunStart(std::string_view text, std::size_t offset) {
    std::size_t i = offset;
    while (i > 0 && IsLeadByte(static_cast<unsigned char>(text[i - 1]))) --i;
    return i;
}

bool IsCharStart(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return true;
    if (text[offset] == '\0') return true;
    // Lead bytes pair off from the start of the run, so parity decides. In 81 81 81 41, offset 3
    // is odd, which makes the 41 the third 81's second byte.
    return (offset - LeadRunStart(text, offset)) % 2 == 0;
}

ByteKind ByteKindAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return ByteKind::Single;
    if (!IsCharStart(text, offset)) return ByteKind::Trail;
    return IsLeadByte(static_cast<unsigned char>(text[offset])) ? ByteKind::Lead
                                                                 : ByteKind::Single;
}

}  // namespace sjis
