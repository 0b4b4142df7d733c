/*
 * Turns text into the memo's byte form, with every line ended by CR LF, and splits text into
 * lines. Text whose line ends are already all CR LF is copied or kept whole and gains only a
 * missing final CR LF. Any other text is rebuilt line by line through ForEachLine.
 */
#include "app/logic/NormalForm.h"

#include "platform/logic/LineSplit.h"

using linesplit::HasOnlyCrLfLineEnds;

void NormalFormInto(std::string_view text, std::string& out) {
    out.clear();
    // The two extra bytes leave room for the CR LF that a last line may lack.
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
