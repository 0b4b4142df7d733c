// Where the caret goes at start-up from the StartCursor the last run saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// text is the editor's text (lines joined by CR LF, no line end after the last line).
// An offset within the text is kept; one past its end puts the caret at the start of the
// last line; a negative one (only from a hand-edited file) at the start of the text.
std::size_t CaretOffsetForStartCursor(std::string_view text, int32_t startCursor);
