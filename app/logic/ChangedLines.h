// The stretch of whole lines where two texts differ, found from both ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace memo {

// Both texts agree before `from` and after `from + oldLength` (in the old text) or
// `from + newLength` (in the new one). The stretch begins and ends at line starts (just
// after an LF, or the text's ends), so it never cuts a two-byte character or a CR LF.
struct ChangedStretch {
    std::size_t from = 0;
    std::size_t oldLength = 0;
    std::size_t newLength = 0;
};

ChangedStretch ChangedLines(std::string_view oldText, std::string_view newText);

}  // namespace memo
