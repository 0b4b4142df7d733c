// Replacing Shift_JIS bytes inside the editor's UTF-8 display text so that the display
// stays exactly what decoding the new bytes from scratch would show.
//
// A replacement may cut a two-byte character (a find text that ends in a lone lead
// byte), may leave a lead byte at its end that joins the byte after it, or may give a
// lead byte standing alone before it a second byte. The display then has to change
// beyond the bytes replaced: the planner widens each edit to whole characters and as
// far as the pairing of lead bytes shifts, so the characters the editor shows and the
// characters the bytes form never disagree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/logic/OffsetWalk.h"

namespace cp932 {

// Bytes replacing part of the display text: the characters at positions [from, to)
// (both character starts) go, except their first keepHead and last keepTail bytes,
// and bytes come in between.
struct ByteEdit {
    std::size_t from = 0, to = 0;
    std::size_t keepHead = 0, keepTail = 0;
    std::string bytes;
};

// The same as a change of the display text: [from, to) becomes utf8. caret is the
// position inside utf8 right after the last new byte (after the whole character when
// that byte joined the one after it).
struct DisplayEdit {
    std::size_t from = 0, to = 0;
    std::string utf8;
    std::size_t caret = 0;
    bool operator==(const DisplayEdit&) const = default;
};

// edits: sorted, not overlapping in bytes. Edits that end up touching the same
// character become one display edit.
std::vector<DisplayEdit> PlanDisplayEdits(std::string_view utf8, const std::vector<ByteEdit>& edits);

// Byte ranges [start, end) of the text, offsets counted as the place origin counts
// them; sorted and not overlapping. Found in one forward walk from origin.
struct ByteRange {
    std::size_t start = 0, end = 0;
};
std::vector<ByteEdit> EditsOfRanges(std::string_view utf8, Place origin,
                                    const std::vector<ByteRange>& ranges, std::string_view bytes);

// The bytes of a stretch of text once ranges of it are all replaced by `with`, in one
// copy however many ranges there are. The stretch begins at offset origin; the ranges
// (offsets as origin counts them) lie inside it, sorted and not overlapping. *afterLast
// receives the offset in the result right after the last replacement.
std::string ReplaceInStretch(std::string_view stretch, std::size_t origin,
                             const std::vector<ByteRange>& ranges, std::string_view with,
                             std::size_t* afterLast);

}  // namespace cp932
