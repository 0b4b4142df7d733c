#include "app/logic/ChangedLines.h"

#include <algorithm>

namespace memo {

ChangedStretch ChangedLines(std::string_view oldText, std::string_view newText) {
    const std::size_t shorter = std::min(oldText.size(), newText.size());
    std::size_t prefix = std::mismatch(oldText.begin(), oldText.begin() + shorter,
                                       newText.begin()).first - oldText.begin();
    if (prefix == oldText.size() && prefix == newText.size())
        return {prefix, 0, 0};
    // Back to the start of the line the first difference is on.
    while (prefix > 0 && oldText[prefix - 1] != '\n')
        --prefix;

    const std::size_t room = shorter - prefix;  // the common end may not overlap the start
    std::size_t suffix = std::mismatch(oldText.rbegin(), oldText.rbegin() + room,
                                       newText.rbegin()).first - oldText.rbegin();
    // Forward to the start of the line after the last difference: a line start is a
    // character start in both texts, a place inside a line may not be.
    auto lineStart = [&suffix](std::string_view text) {
        const std::size_t at = text.size() - suffix;
        return at == 0 || text[at - 1] == '\n';
    };
    while (suffix > 0 && !(lineStart(oldText) && lineStart(newText)))
        --suffix;
    return {prefix, oldText.size() - prefix - suffix, newText.size() - prefix - suffix};
}

}  // namespace memo
