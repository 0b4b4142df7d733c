// The one rule for where a line ends: at CR LF, at a lone CR or at a lone LF (so LF
// followed by CR is two line ends); a line end at the very end of the text does not
// start a further line, and the empty text has no lines.
//
// The memo's normal form and the settings reader both split this way.
#pragma once

#include <cstring>
#include <string_view>

namespace linesplit {

constexpr std::size_t kNone = std::string_view::npos;

// memchr is vectorised; a plain byte loop that tests both characters is not.
inline std::size_t FindByte(std::string_view s, char c, std::size_t from) {
    if (from >= s.size()) return kNone;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - s.data()) : kNone;
}

inline std::size_t CountByte(std::string_view s, char c) {
    std::size_t n = 0;
    for (std::size_t at = FindByte(s, c, 0); at != kNone; at = FindByte(s, c, at + 1)) ++n;
    return n;
}

// True when every line end is CR LF: each CR is followed by an LF, and there are no more
// LFs than CRs, so none stands alone.
inline bool HasOnlyCrLfLineEnds(std::string_view s) {
    std::size_t crs = 0;
    for (std::size_t cr = FindByte(s, '\r', 0); cr != kNone; cr = FindByte(s, '\r', cr + 2)) {
        if (cr + 1 >= s.size() || s[cr + 1] != '\n') return false;
        ++crs;
    }
    return CountByte(s, '\n') == crs;
}

}  // namespace linesplit

// Calls emit(line) for each line of s, without its line end; the views point into s.
// Both the next CR and the next LF are remembered, so each byte is searched once.
template <typename Emit>
void ForEachLine(std::string_view s, Emit emit) {
    using linesplit::FindByte;
    using linesplit::kNone;
    std::size_t pos = 0;
    std::size_t nextCr = FindByte(s, '\r', 0);
    std::size_t nextLf = FindByte(s, '\n', 0);
    while (pos < s.size()) {
        std::size_t end = nextCr < nextLf ? nextCr : nextLf;
        if (end == kNone) {
            emit(s.substr(pos));
            return;
        }
        emit(s.substr(pos, end - pos));
        if (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') {
            pos = end + 2;
            nextCr = FindByte(s, '\r', pos);
            nextLf = FindByte(s, '\n', pos);
        } else if (s[end] == '\r') {
            pos = end + 1;
            nextCr = FindByte(s, '\r', pos);
        } else {
            pos = end + 1;
            nextLf = FindByte(s, '\n', pos);
        }
    }
}
