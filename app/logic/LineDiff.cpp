#include "app/logic/LineDiff.h"

#include <algorithm>
#include <limits>

namespace linediff {

namespace {

using Pos = std::ptrdiff_t;

// The search over two sequences of line numbers, marking what is not common.
class MiddleSnakes {
public:
    MiddleSnakes(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                 const Control& control)
        : a_(a), b_(b), control_(control),
          removed_(a.size(), 0), added_(b.size(), 0),
          forward_(a.size() + b.size() + 3), backward_(a.size() + b.size() + 3) {}

    void Run() { Solve(0, static_cast<Pos>(a_.size()), 0, static_cast<Pos>(b_.size())); }

    std::vector<char> TakeRemoved() { return std::move(removed_); }
    std::vector<char> TakeAdded() { return std::move(added_); }
    bool Smallest() const { return smallest_; }
    bool Cancelled() const { return cancelled_; }

private:
    static constexpr Pos kUnsetForward = -1;
    static constexpr Pos kUnsetBackward = std::numeric_limits<Pos>::max();

    struct Box {
        Pos x0, x1, y0, y1;
        Pos N() const { return x1 - x0; }
        Pos M() const { return y1 - y0; }
    };

    bool Same(const Box& box, Pos x, Pos y) const {
        return a_[static_cast<std::size_t>(box.x0 + x)] == b_[static_cast<std::size_t>(box.y0 + y)];
    }

    void MarkAll(const Box& box) {
        std::fill(removed_.begin() + box.x0, removed_.begin() + box.x1, 1);
        std::fill(added_.begin() + box.y0, added_.begin() + box.y1, 1);
    }

    bool OutOfTime() {
        if (control_.cancel && control_.cancel->load(std::memory_order_relaxed)) cancelled_ = true;
        return cancelled_ || steps_ > control_.budget;
    }

    void Solve(Pos x0, Pos x1, Pos y0, Pos y1) {
        for (;;) {
            while (x0 < x1 && y0 < y1 && a_[static_cast<std::size_t>(x0)] == b_[static_cast<std::size_t>(y0)])
                ++x0, ++y0;
            while (x0 < x1 && y0 < y1 &&
                   a_[static_cast<std::size_t>(x1 - 1)] == b_[static_cast<std::size_t>(y1 - 1)])
                --x1, --y1;
            const Box box{x0, x1, y0, y1};
            if (x0 == x1 || y0 == y1) {
                MarkAll(box);
                return;
            }
            if (OutOfTime()) {
                // Whatever is left counts as changed: true, if not the smallest.
                smallest_ = false;
                MarkAll(box);
                return;
            }
            Pos sx = 0, sy = 0;
            Split(box, &sx, &sy);
            // The smaller half by recursion, the larger by going round: the stack stays
            // shallow whatever the splits.
            if (sx - x0 + sy - y0 < x1 - sx + y1 - sy) {
                Solve(x0, sx, y0, sy);
                x0 = sx, y0 = sy;
            } else {
                Solve(sx, x1, sy, y1);
                x1 = sx, y1 = sy;
            }
        }
    }

    // A point (sx, sy) on a shortest path through the box, found from both ends at once;
    // both halves around it are smaller than the box. Out of time, the point furthest
    // along from the start is taken instead.
    void Split(const Box& box, Pos* sx, Pos* sy) {
        const Pos n = box.N(), m = box.M();
        const Pos delta = n - m;
        const bool odd = (delta & 1) != 0;
        // Diagonal k (x - y) lives at index k + m + 1; k runs over [-m, n].
        Pos* fwd = forward_.data() + m + 1;
        Pos* bwd = backward_.data() + m + 1;
        // Both arrays are made ready only as far as the search has reached: a box with few
        // differences costs what its differences cost, not what its size does.
        Pos readyLo = 0, readyHi = -1;
        auto ready = [&](Pos lo, Pos hi) {
            lo = std::max(lo, -m - 1), hi = std::min(hi, n + 1);
            for (; readyLo > lo; --readyLo) fwd[readyLo - 1] = kUnsetForward, bwd[readyLo - 1] = kUnsetBackward;
            for (; readyHi < hi; ++readyHi) fwd[readyHi + 1] = kUnsetForward, bwd[readyHi + 1] = kUnsetBackward;
        };
        Pos bestSum = -1, bestX = 0, bestY = 0;
        for (Pos d = 0;; ++d) {
            ready(std::min(-d, delta - d) - 1, std::max(d, delta + d) + 1);
            // Forward: the furthest x on each diagonal after d steps off the diagonals.
            Pos lo = std::max(-d, -m), hi = std::min(d, n);
            if ((lo - d) & 1) ++lo;
            if ((hi - d) & 1) --hi;
            for (Pos k = lo; k <= hi; k += 2) {
                Pos x = kUnsetForward;
                if (d == 0) x = 0;
                if (fwd[k + 1] != kUnsetForward && fwd[k + 1] - k <= m) x = fwd[k + 1];  // down
                if (fwd[k - 1] != kUnsetForward && fwd[k - 1] < n && fwd[k - 1] + 1 > x)
                    x = fwd[k - 1] + 1;  // right
                if (x == kUnsetForward) {
                    fwd[k] = kUnsetForward;
                    continue;
                }
                Pos y = x - k;
                const Pos from = x;
                while (x < n && y < m && Same(box, x, y)) ++x, ++y;
                steps_ += static_cast<uint64_t>(x - from) + 1;
                fwd[k] = x;
                if (x + y > bestSum) bestSum = x + y, bestX = x, bestY = y;
                if (odd && bwd[k] != kUnsetBackward && x >= bwd[k]) {
                    *sx = box.x0 + x, *sy = box.y0 + y;
                    return;
                }
            }
            // Backward: the smallest x on each diagonal after d steps from the end.
            lo = std::max(delta - d, -m), hi = std::min(delta + d, n);
            if ((lo - delta - d) & 1) ++lo;
            if ((hi - delta - d) & 1) --hi;
            for (Pos k = lo; k <= hi; k += 2) {
                Pos x = kUnsetBackward;
                if (d == 0) x = n;
                if (bwd[k - 1] != kUnsetBackward && bwd[k - 1] - k >= 0) x = bwd[k - 1];  // up
                if (bwd[k + 1] != kUnsetBackward && bwd[k + 1] > 0 && bwd[k + 1] - 1 < x)
                    x = bwd[k + 1] - 1;  // left
                if (x == kUnsetBackward) {
                    bwd[k] = kUnsetBackward;
                    continue;
                }
                Pos y = x - k;
                const Pos from = x;
                while (x > 0 && y > 0 && Same(box, x - 1, y - 1)) --x, --y;
                steps_ += static_cast<uint64_t>(from - x) + 1;
                bwd[k] = x;
                if (!odd && fwd[k] != kUnsetForward && x <= fwd[k]) {
                    *sx = box.x0 + x, *sy = box.y0 + y;
                    return;
                }
            }
            if (d > 0 && bestSum > 0 && OutOfTime()) {
                smallest_ = false;
                *sx = box.x0 + bestX, *sy = box.y0 + bestY;
                return;
            }
        }
    }

    const std::vector<uint32_t>& a_;
    const std::vector<uint32_t>& b_;
    const Control& control_;
    std::vector<char> removed_, added_;
    std::vector<Pos> forward_, backward_;
    uint64_t steps_ = 0;
    bool smallest_ = true;
    bool cancelled_ = false;
};

// Moves each run of changed lines as far down as equal lines let it (joining the runs it
// meets), where `diff` shows it: an inserted copy of a line shows after the line.
template <typename Equal>
void SlideDown(std::vector<char>& changed, Equal equal) {
    const std::size_t n = changed.size();
    std::size_t i = 0;
    while (i < n) {
        if (!changed[i]) {
            ++i;
            continue;
        }
        std::size_t start = i, end = i;
        while (end < n && changed[end]) ++end;
        while (end < n && equal(start, end)) {
            changed[start++] = 0;
            changed[end++] = 1;
            while (end < n && changed[end]) ++end;
        }
        i = end;
    }
}

std::vector<Change> ChangesOf(const std::vector<char>& removed, const std::vector<char>& added) {
    std::vector<Change> changes;
    std::size_t i = 0, j = 0;
    const std::size_t n = removed.size(), m = added.size();
    while (i < n || j < m) {
        if (i < n && j < m && !removed[i] && !added[j]) {
            ++i, ++j;
            continue;
        }
        Change c{i, 0, j, 0};
        while (i < n && removed[i]) ++i;
        while (j < m && added[j]) ++j;
        c.oldCount = i - c.oldStart;
        c.newCount = j - c.newStart;
        changes.push_back(c);
    }
    return changes;
}

}  // namespace

Comparison Compare(const std::vector<std::string_view>& oldLines,
                   const std::vector<std::string_view>& newLines, const LineTable& newTable,
                   const Control& control) {
    const std::vector<uint32_t>& newIds = newTable.Ids();
    std::vector<uint32_t> oldIds(oldLines.size());
    std::vector<uint32_t> inOld(newTable.Distinct(), 0);  // how often each new line is in the old
    for (std::size_t i = 0; i < oldLines.size(); ++i) {
        oldIds[i] = newTable.Find(oldLines[i]);
        if (oldIds[i] != LineTable::kAbsent) ++inOld[oldIds[i]];
    }
    // A line the other text lacks is changed whatever the path: only the rest is searched.
    std::vector<uint32_t> a, b;
    std::vector<std::size_t> aAt, bAt;
    for (std::size_t i = 0; i < oldIds.size(); ++i)
        if (oldIds[i] != LineTable::kAbsent) a.push_back(oldIds[i]), aAt.push_back(i);
    for (std::size_t j = 0; j < newIds.size(); ++j)
        if (inOld[newIds[j]] != 0) b.push_back(newIds[j]), bAt.push_back(j);

    MiddleSnakes search(a, b, control);
    search.Run();
    Comparison result;
    result.smallest = search.Smallest();
    result.cancelled = search.Cancelled();
    if (result.cancelled) return result;

    std::vector<char> removed(oldLines.size(), 1), added(newLines.size(), 1);
    const std::vector<char> keptRemoved = search.TakeRemoved(), keptAdded = search.TakeAdded();
    for (std::size_t i = 0; i < a.size(); ++i) removed[aAt[i]] = keptRemoved[i];
    for (std::size_t j = 0; j < b.size(); ++j) added[bAt[j]] = keptAdded[j];

    SlideDown(removed, [&](std::size_t x, std::size_t y) {
        if (oldIds[x] != LineTable::kAbsent || oldIds[y] != LineTable::kAbsent) return oldIds[x] == oldIds[y];
        return oldLines[x] == oldLines[y];
    });
    SlideDown(added, [&](std::size_t x, std::size_t y) { return newIds[x] == newIds[y]; });

    result.changes = ChangesOf(removed, added);
    for (const Change& c : result.changes) {
        result.removed += c.oldCount;
        result.added += c.newCount;
    }
    return result;
}

Comparison Compare(const std::vector<std::string_view>& oldLines,
                   const std::vector<std::string_view>& newLines, const Control& control) {
    const LineTable table(newLines);
    return Compare(oldLines, newLines, table, control);
}

}  // namespace linediff
