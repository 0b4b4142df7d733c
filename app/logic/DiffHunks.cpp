/*
 * Folds changes into hunks with common lines around them, then lays the hunks out as rows and as
 * unified-diff text. RowsOf must get the hunks HunksOf made from the same changes, and UnifiedText
 * indexes lines by those rows.
 */
#include "app/logic/DiffHunks.h"

#include <algorithm>

namespace linediff {

std::vector<Hunk> HunksOf(const std::vector<Change>& changes, std::size_t oldLineCount,
                          std::size_t newLineCount, std::size_t context) {
    std::vector<Hunk> hunks;
    std::size_t i = 0;
    while (i < changes.size()) {
        const Change& first = changes[i];
        // Common lines come in equal numbers on both sides, so one count does for both.
        const std::size_t before = std::min(context, first.oldStart - (i == 0 ? 0 : changes[i - 1].oldStart + changes[i - 1].oldCount));
        std::size_t end = i + 1;
        while (end < changes.size() &&
               changes[end].oldStart - (changes[end - 1].oldStart + changes[end - 1].oldCount) <= 2 * context)
            ++end;
        const Change& last = changes[end - 1];
        const std::size_t oldEnd = last.oldStart + last.oldCount;
        const std::size_t newEnd = last.newStart + last.newCount;
        // After the last change the common tail runs to the end of the texts; between hunks the
        // gap exceeds 2 * context, so one hunk's after lines never meet the next hunk's before
        // lines.
        const std::size_t common = end < changes.size() ? changes[end].oldStart - oldEnd
                                                        : std::min(oldLineCount - oldEnd, newLineCount - newEnd);
        const std::size_t after = std::min(context, common);
        Hunk h;
        h.oldStart = first.oldStart - before;
        h.newStart = first.newStart - before;
        h.oldCount = oldEnd + after - h.oldStart;
        h.newCount = newEnd + after - h.newStart;
        h.firstChange = i;
        h.endChange = end;
        hunks.push_back(h);
        i = end;
    }
    return hunks;
}

namespace {

std::string Range(std::size_t start, std::size_t count) {
    // An empty side gives its 0-based start as it stands, which reads as the 1-based line before
    // it.
    if (count == 0) return std::to_string(start) + ",0";
    if (count == 1) return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

void AddSame(std::vector<Row>& rows, std::size_t& o, std::size_t& n, std::size_t oldUntil) {
    for (; o < oldUntil; ++o, ++n)
        rows.push_back({RowKind::Same, static_cast<uint32_t>(o), static_cast<uint32_t>(n)});
}

}  // namespace

std::string HunkHeader(const Hunk& hunk) {
    return "@@ -" + Range(hunk.oldStart, hunk.oldCount) + " +" + Range(hunk.newStart, hunk.newCount) + " @@";
}

std::vector<Row> RowsOf(const std::vector<Hunk>& hunks, const std::vector<Change>& changes) {
    std::vector<Row> rows;
    for (std::size_t h = 0; h < hunks.size(); ++h) {
        const Hunk& hunk = hunks[h];
        rows.push_back({RowKind::Hunk, static_cast<uint32_t>(h), 0});
        std::size_t o = hunk.oldStart, n = hunk.newStart;
        for (std::size_t c = hunk.firstChange; c < hunk.endChange; ++c) {
            const Change& change = changes[c];
            // Common lines up to the change move both counters together, so n stays on the new
            // side's matching line.
            AddSame(rows, o, n, change.oldStart);
            for (; o < change.oldStart + change.oldCount; ++o)
                rows.push_back({RowKind::Removed, static_cast<uint32_t>(o), 0});
            for (; n < change.newStart + change.newCount; ++n)
                rows.push_back({RowKind::Added, 0, static_cast<uint32_t>(n)});
        }
        // Trailing context, up to the hunk's end as HunksOf counted it.
        AddSame(rows, o, n, hunk.oldStart + hunk.oldCount);
    }
    return rows;
}

std::string UnifiedText(const std::vector<Hunk>& hunks, const std::vector<Row>& rows,
                        const std::vector<std::string_view>& oldLines,
                        const std::vector<std::string_view>& newLines) {
    std::string out;
    for (const Row& row : rows) {
        switch (row.kind) {
            case RowKind::Hunk: out += HunkHeader(hunks[row.oldLine]); break;
            case RowKind::Same: out += ' '; out += oldLines[row.oldLine]; break;
            case RowKind::Removed: out += '-'; out += oldLines[row.oldLine]; break;
            case RowKind::Added: out += '+'; out += newLines[row.newLine]; break;
        }
        out += '\n';
    }
    return out;
}

}  // namespace linediff
