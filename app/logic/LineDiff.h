// The lines two texts differ in: the smallest set of lines to remove from the old text
// and add from the new one so that the rest is common to both, as `diff` finds it.
//
// Myers' search for the middle of the shortest edit path, in linear space, on line
// numbers (LineTable) rather than bytes. Before it, lines that the other text does not
// hold at all are set aside as changed (they can never be common), so texts that share
// little cost little. The search is bounded: past `budget` steps it settles for a
// difference that is true but perhaps not the smallest, so no pair of texts can keep the
// worker busy for long; `smallest` then says so.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/logic/LineTable.h"

namespace linediff {

// oldCount lines of the old text from oldStart give way to newCount lines of the new
// text from newStart (0-based; either count may be 0). In order, never touching.
struct Change {
    std::size_t oldStart = 0, oldCount = 0, newStart = 0, newCount = 0;
    bool operator==(const Change&) const = default;
};

struct Comparison {
    std::vector<Change> changes;
    std::size_t removed = 0;  // old lines that are not common
    std::size_t added = 0;    // new lines that are not common
    bool smallest = true;
    bool cancelled = false;   // stopped from outside: changes mean nothing
};

// About a second of search on this machine's kind; two 20 MB texts with one line in a
// hundred changed need a tenth of it.
inline constexpr uint64_t kDefaultBudget = 400'000'000;

struct Control {
    const std::atomic<bool>* cancel = nullptr;  // looked at now and then
    uint64_t budget = kDefaultBudget;
};

// newTable must be the table of newLines (kept across comparisons with one new text).
Comparison Compare(const std::vector<std::string_view>& oldLines,
                   const std::vector<std::string_view>& newLines, const LineTable& newTable,
                   const Control& control = {});
Comparison Compare(const std::vector<std::string_view>& oldLines,
                   const std::vector<std::string_view>& newLines, const Control& control = {});

}  // namespace linediff
