// The URIs a printed row shows, found as the editor finds them on screen.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "printing/logic/PageLayout.h"

namespace printing {

struct UriSpan {
    std::size_t start, end;  // bytes, relative to the row's start
    bool visited;            // opened by a click in this run
};

// text is the laid-out Shift_JIS text, row one of its rows; visited holds the URIs the
// editor has opened (they are ASCII, the same bytes in Shift_JIS and UTF-8).
// A URI holds no blank, control or non-ASCII byte, so the search looks back from the row
// only to the last blank or control byte of its line (a few kilobytes at most), and a
// page costs no more than its rows, whatever the length of its lines.
std::vector<UriSpan> UrisInRow(std::string_view text, const Row& row,
                               const std::set<std::string>& visited);

enum class PieceStyle { Text, Uri, VisitedUri };

struct RowPiece {
    std::string bytes;  // Shift_JIS, tabs expanded
    PieceStyle style;
};

// The row cut into runs of one style each, in order, ready to draw.
std::vector<RowPiece> StyledRow(std::string_view text, const Row& row,
                                const std::set<std::string>& visited, int tabWidth);

}  // namespace printing
