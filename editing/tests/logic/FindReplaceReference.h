// The find and replace dialogs' steps done the slow, literal way: every character start
// found by reading the text from its beginning, every replacement a fresh copy of the
// text. Replace all's one-pass plan must give exactly what this gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editing/logic/ShiftJis.h"

namespace reference {

inline bool IsCharStart(const std::string& text, std::size_t p) {
    std::size_t i = 0;
    while (i < p) {
        const bool pair = sjis::IsLeadByte(static_cast<unsigned char>(text[i])) &&
                          i + 1 < text.size() && text[i + 1] != '\0';
        i += pair ? 2 : 1;
    }
    return i == p;
}

inline bool MatchesAt(const std::string& text, std::size_t p, const std::string& find) {
    return !find.empty() && p + find.size() <= text.size() &&
           text.compare(p, find.size(), find) == 0 && IsCharStart(text, p);
}

inline std::optional<std::size_t> SearchDown(const std::string& text, std::size_t from,
                                             const std::string& find) {
    for (std::size_t p = from; p <= text.size(); ++p)
        if (MatchesAt(text, p, find)) return p;
    return std::nullopt;
}

inline std::optional<std::size_t> SearchUp(const std::string& text, std::size_t upTo,
                                           const std::string& find) {
    for (std::size_t p = upTo + 1; p-- > 0;)
        if (p + find.size() <= upTo && MatchesAt(text, p, find)) return p;
    return std::nullopt;
}

struct Editor {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
    std::vector<std::size_t> steps;  // where each undoable replacement happened

    void SetSelTextExternal(const std::string& s) {
        text.replace(selStart, selLength, s);
        steps.push_back(selStart);
        selStart += s.size();
        selLength = 0;
    }
};

inline bool ReplaceFindNext(Editor& e, const std::string& find) {
    const auto p = SearchDown(e.text, e.selStart + e.selLength, find);
    if (!p) return false;
    e.selStart = *p;
    e.selLength = find.size();
    return true;
}

inline void ReplaceStep(Editor& e, const std::string& find, const std::string& replacement) {
    if (e.selLength > 0) {
        e.SetSelTextExternal(replacement);
        return;
    }
    if (ReplaceFindNext(e, find)) e.SetSelTextExternal(replacement);
}

inline void ReplaceAll(Editor& e, const std::string& find, const std::string& replacement) {
    for (;;) {
        const bool found = ReplaceFindNext(e, find);
        ReplaceStep(e, find, replacement);
        if (!found) return;
    }
}

}  // namespace reference
