// The one rule for where a line ends: at CR LF, at a lone CR or at a lone LF (so LF
// followed by CR is two line ends); a line end at the very end of the text does not
// start a further line, and the empty text has no lines.
//
// The memo's normal form and the settings reader both split this way.
#pragma once

#include <cstdint>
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

// Whether any of the eight bytes of w is a CR or an LF (the classic zero-byte test on w
// with those bytes turned to zero).
inline bool HoldsCrOrLf(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

// The first CR or LF at or after from (kNone when there is none); text between line ends
// goes eight bytes at a time, which beats a memchr call per line on short lines.
inline std::size_t FindLineEndByte(std::string_view s, std::size_t from) {
    const char* p = s.data();
    const std::size_t n = s.size();
    for (std::uint64_t w; from + 8 <= n; from += 8) {
        std::memcpy(&w, p + from, 8);
        if (HoldsCrOrLf(w)) break;
    }
    for (; from < n; ++from)
        if (p[from] == '\r' || p[from] == '\n') return from;
    return kNone;
}

// True when every line end is CR LF: each CR is followed by an LF, and no LF stands alone.
inline bool HasOnlyCrLfLineEnds(std::string_view s) {
    for (std::size_t at = FindLineEndByte(s, 0); at != kNone; at = FindLineEndByte(s, at + 2))
        if (s[at] != '\r' || at + 1 >= s.size() || s[at + 1] != '\n') return false;
    return true;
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
