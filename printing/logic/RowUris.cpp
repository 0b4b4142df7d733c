#include "printing/logic/RowUris.h"

#include <algorithm>

#include "platform/logic/Cp932.h"
#include "platform/logic/UriScanner.h"

namespace printing {
namespace {

// How far around a row the search may look for the rest of a URI it cuts.
constexpr std::size_t kReach = 4096;

// A byte that no URI holds and no two-byte character ends with: the byte after it
// always starts a character.
inline bool EndsUris(unsigned char b) { return b <= 0x20; }

// The window's bytes with every two-byte character and NUL turned into 0x80: the URI
// scanner then sees what it sees in the editor's UTF-8 (non-ASCII ends a URI), at the
// same offsets.
std::string Masked(std::string_view window) {
    std::string out(window);
    const auto* p = reinterpret_cast<const unsigned char*>(window.data());
    for (std::size_t i = 0; i < window.size();) {
        if (cp932::isLeadByte(p[i]) && i + 1 < window.size() && p[i + 1] != 0) {
            out[i] = out[i + 1] = static_cast<char>(0x80);
            i += 2;
        } else {
            if (p[i] == 0) out[i] = static_cast<char>(0x80);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::vector<UriSpan> UrisInRow(std::string_view text, const Row& row,
                               const std::set<std::string>& visited) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t limit = row.start - std::min(kReach, row.start - row.lineStart);
    std::size_t from = row.start;
    while (from > limit && !EndsUris(p[from - 1])) --from;
    if (from > row.lineStart && !EndsUris(p[from - 1])) from = row.start;  // out of reach
    const std::size_t limitEnd = std::min(row.lineEnd, row.end + kReach);
    std::size_t to = row.end;
    while (to < limitEnd && !EndsUris(p[to])) ++to;

    std::vector<UriSpan> spans;
    const std::string window = Masked(text.substr(from, to - from));
    for (const uri::Match& m : uri::FindUris(window)) {
        const std::size_t start = from + m.start, end = start + m.length;
        if (end <= row.start || start >= row.end) continue;
        const bool seen = visited.count(std::string(text.substr(start, m.length))) != 0;
        spans.push_back({std::max(start, row.start) - row.start,
                         std::min(end, row.end) - row.start, seen});
    }
    return spans;
}

std::vector<RowPiece> StyledRow(std::string_view text, const Row& row,
                                const std::set<std::string>& visited, int tabWidth) {
    std::vector<RowPiece> pieces;
    const std::string_view bytes = text.substr(row.start, row.end - row.start);
    long long column = row.startColumn;
    std::size_t at = 0;
    auto add = [&](std::size_t end, PieceStyle style) {
        if (end <= at) return;
        RowPiece piece{{}, style};
        AppendExpanded(piece.bytes, bytes.substr(at, end - at), column, tabWidth);
        pieces.push_back(std::move(piece));
        at = end;
    };
    for (const UriSpan& span : UrisInRow(text, row, visited)) {
        add(span.start, PieceStyle::Text);
        add(span.end, span.visited ? PieceStyle::VisitedUri : PieceStyle::Uri);
    }
    add(bytes.size(), PieceStyle::Text);
    return pieces;
}

}  // namespace printing
