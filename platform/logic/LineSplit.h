// The one rule for where a line ends: at CR LF, at a lone CR or at a lone LF (so LF
// followed by CR is two line ends); a line end at the very end of the text does not
// start a further line, and the empty text has no lines.
//
// The memo's normal form and the settings reader both split this way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linesplit {

constexpr std::size_t kNone = std::string_view::npos;

// memchr is vectorised; a plain byte loop that tests both characters is not.
inline std::size_t FindByte(std::string_view s, char c, std::size_t from) {
    if (from >= s.size()) return kNone;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - s.data()) : kNone;
}

// The line-end bytes of up to 64 bytes from p as bit masks: bit i stands for p[i].
struct LineEndMasks {
    std::uint64_t cr = 0, lf = 0;
};

#if defined(__SSE2__)
inline std::uint64_t MaskOf16(const char* p, __m128i c) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)));
}
#endif

inline LineEndMasks MasksOf(const char* p, std::size_t len) {
    LineEndMasks m;
#if defined(__SSE2__)
    if (len == 64) {
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        for (int i = 0; i < 4; ++i) {
            m.cr |= MaskOf16(p + 16 * i, cr) << (16 * i);
            m.lf |= MaskOf16(p + 16 * i, lf) << (16 * i);
        }
        return m;
    }
#endif
    for (std::size_t i = 0; i < len; ++i) {
        m.cr |= std::uint64_t{p[i] == '\r'} << i;
        m.lf |= std::uint64_t{p[i] == '\n'} << i;
    }
    return m;
}

// Calls at(offset) for each CR and LF of s at or after from, in order, until it returns
// false. Text goes 64 bytes at a time as masks, so a line costs a bit, not a branch.
template <typename At>
void ForEachLineEndByte(std::string_view s, std::size_t from, At at) {
    for (; from < s.size(); from += 64) {
        const LineEndMasks m = MasksOf(s.data() + from, std::min<std::size_t>(64, s.size() - from));
        for (std::uint64_t ends = m.cr | m.lf; ends != 0; ends &= ends - 1)
            if (!at(from + static_cast<std::size_t>(__builtin_ctzll(ends)))) return;
    }
}

// The first CR or LF at or after from (kNone when there is none).
inline std::size_t FindLineEndByte(std::string_view s, std::size_t from) {
    std::size_t found = kNone;
    ForEachLineEndByte(s, from, [&found](std::size_t at) {
        found = at;
        return false;
    });
    return found;
}

// True when every line end is CR LF: each CR is followed by an LF, and no LF stands alone.
// In mask terms the LFs are the CRs moved on by one, across the blocks' seams too.
inline bool HasOnlyCrLfLineEnds(std::string_view s) {
    std::uint64_t crBefore = 0;  // whether the block before ended with a CR
    for (std::size_t from = 0; from < s.size(); from += 64) {
        const std::size_t len = std::min<std::size_t>(64, s.size() - from);
        const LineEndMasks m = MasksOf(s.data() + from, len);
        const std::uint64_t inBlock = len == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
        if ((((m.cr << 1) | crBefore) & inBlock) != m.lf) return false;
        crBefore = m.cr >> (len - 1);
    }
    return crBefore == 0;  // a CR at the very end has no LF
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
