#include "app/logic/StartCursor.h"

std::size_t CaretOffsetForStartCursor(std::string_view text, int32_t startCursor) {
    if (startCursor < 0) return 0;
    auto offset = static_cast<std::size_t>(startCursor);
    if (offset <= text.size()) return offset;
    std::size_t lastBreak = text.rfind("\r\n");
    return lastBreak == std::string_view::npos ? 0 : lastBreak + 2;
}
