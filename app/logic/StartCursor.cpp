/*
 * Maps a saved cursor offset to a caret offset: with textLength 10 and lastLineStart 6, an offset
 * of 4 stays 4, 12 gives 6, and -1 gives 0.
 */
#include "app/logic/StartCursor.h"

std::size_t CaretOffsetForStartCursor(std::size_t textLength, std::size_t lastLineStart,
                                      int32_t startCursor) {
    if (startCursor < 0) return 0;
    const auto offset = static_cast<std::size_t>(startCursor);
    return offset <= textLength ? offset : lastLineStart;
}
