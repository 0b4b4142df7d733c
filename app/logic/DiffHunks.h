// The differences of two texts folded as `diff -u` shows them: each change with a few
// common lines around it, changes close together in one hunk, long common stretches
// left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/LineDiff.h"

namespace linediff {

inline constexpr std::size_t kContextLines = 3;

struct Hunk {
    std::size_t oldStart = 0, oldCount = 0, newStart = 0, newCount = 0;  // 0-based lines
    std::size_t firstChange = 0, endChange = 0;  // the changes it shows: [first, end)
};

// Changes whose common stretch between them is at most 2 * context lines share a hunk.
std::vector<Hunk> HunksOf(const std::vector<Change>& changes, std::size_t oldLineCount,
                          std::size_t newLineCount, std::size_t context = kContextLines);

// "@@ -12,7 +12,8 @@": first line (1-based) and count of each side; a count of 1 is left
// out, and an empty side names the line before it ("-0,0" for an empty text).
std::string HunkHeader(const Hunk& hunk);

// What one line of the folded view shows.
enum class RowKind : uint8_t { Hunk, Same, Removed, Added };
struct Row {
    RowKind kind = RowKind::Same;
    uint32_t oldLine = 0;  // 0-based, for Same and Removed; the hunk's number for Hunk
    uint32_t newLine = 0;  // 0-based, for Same and Added
};

// The rows of all hunks in order: the hunk's own row, then its lines, removed before
// added within a change.
std::vector<Row> RowsOf(const std::vector<Hunk>& hunks, const std::vector<Change>& changes);

// The hunks as `diff -u` writes them after its two file lines: header lines, then each
// line behind " ", "-" or "+", every line ending with LF.
std::string UnifiedText(const std::vector<Hunk>& hunks, const std::vector<Row>& rows,
                        const std::vector<std::string_view>& oldLines,
                        const std::vector<std::string_view>& newLines);

}  // namespace linediff
