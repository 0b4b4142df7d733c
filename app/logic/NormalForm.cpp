#include "app/logic/NormalForm.h"

#include "platform/logic/LineSplit.h"

namespace {

using linesplit::FindByte;
using linesplit::kNone;

std::size_t CountByte(std::string_view s, char c) {
    std::size_t n = 0;
    for (std::size_t at = FindByte(s, c, 0); at != kNone; at = FindByte(s, c, at + 1)) ++n;
    return n;
}

// True when every line end is CR LF: each CR is followed by an LF, and there are no more
// LFs than CRs, so none stands alone.
bool HasOnlyCrLfLineEnds(std::string_view s) {
    std::size_t crs = 0;
    for (std::size_t cr = FindByte(s, '\r', 0); cr != kNone; cr = FindByte(s, '\r', cr + 2)) {
        if (cr + 1 >= s.size() || s[cr + 1] != '\n') return false;
        ++crs;
    }
    return CountByte(s, '\n') == crs;
}

}  // namespace

void NormalFormInto(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() + 2);
    // The editor's own text always has this shape, so the common case is one copy.
    if (HasOnlyCrLfLineEnds(text)) {
        out.assign(text);
        if (!text.empty() && !text.ends_with("\r\n")) out.append("\r\n", 2);
        return;
    }
    ForEachLine(text, [&out](std::string_view line) {
        out.append(line);
        out.append("\r\n", 2);
    });
}

std::string NormalForm(std::string_view text) {
    std::string out;
    NormalFormInto(text, out);
    return out;
}

std::string IntoNormalForm(std::string text) {
    if (!HasOnlyCrLfLineEnds(text)) return NormalForm(text);
    if (!text.empty() && !text.ends_with("\r\n")) text.append("\r\n", 2);
    return text;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}
