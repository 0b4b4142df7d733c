// Where the caret goes at start-up from the StartCursor the last run saved.
#pragma once

#include <cstddef>
#include <cstdint>

// textLength: the editor's text in bytes (lines joined by CR LF); lastLineStart: the offset
// just after its last CR LF, 0 when it has none. An offset within the text is kept; one
// past its end puts the caret at the start of the last line; a negative one (only from a
// hand-edited file) at the start of the text.
std::size_t CaretOffsetForStartCursor(std::size_t textLength, std::size_t lastLineStart,
                                      int32_t startCursor);
