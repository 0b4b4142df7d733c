/*
 * Each question starts at the last mark at or before its target and walks forward in pieces of at
 * most kSpacing bytes, leaving a mark at the end of each piece passed and walking the final piece
 * character by character with OffsetWalk. An insertion moves mark positions at once, but Settle
 * adds its offsets later; every other entry point calls Settle first. The mark {0,0} at index 0 is
 * never moved or erased.
 */
#include "platform/logic/OffsetIndex.h"

#include <algorithm>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"

namespace cp932 {
namespace {

// The end of a piece read from the text, cut back to a character start (the text is
// well-formed UTF-8), unless the piece reaches the text's end.
std::size_t WholeCharacters(std::string_view piece, bool atTextEnd) {
    if (atTextEnd) return piece.size();
    std::size_t end = piece.size();
    for (int back = 0; back < 4 && end > 0; ++back) {
        // The last character, whole or not, is dropped and read again with the next piece: for a
        // piece ending E3 81 the end becomes the index of the E3.
        if ((static_cast<unsigned char>(piece[end - 1]) & 0xC0) != 0x80) return end - 1;
        --end;
    }
    return piece.size();
}

// The Shift_JIS length of display text: display breaks have none.
std::size_t MemoLength(std::string_view utf8, char before) {
    return encodedLength(utf8) - display::CountBreaks(utf8, before);
}

}  // namespace

char OffsetIndex::ByteBefore(std::size_t pos) {
    return pos == 0 ? '\0' : read_(pos - 1, 1).front();
}

void OffsetIndex::Reset() {
    marks_.assign(1, Place{});
    pending_ = {};
}

void OffsetIndex::Learn(Place place) {
    Settle();
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), place.pos,
                                     [](const Place& m, std::size_t p) { return m.pos < p; });
    // A place at a position that already has a mark is dropped.
    if (at == marks_.end() || at->pos != place.pos) marks_.insert(at, place);
}

void OffsetIndex::Settle() {
    if (!pending_.active) return;
    pending_.active = false;
    const char before = ByteBefore(pending_.pos);
    // BeforeInsert already moved the marks' positions; their offsets move only now, when the
    // inserted bytes can be read.
    const std::size_t added = MemoLength(read_(pending_.pos, pending_.length), before);
    for (std::size_t i = pending_.firstMoved; i < marks_.size(); ++i) marks_[i].offset += added;
}

void OffsetIndex::BeforeInsert(std::size_t pos, std::size_t length) {
    Settle();
    const auto first = std::upper_bound(marks_.begin(), marks_.end(), pos,
                                        [](std::size_t p, const Place& m) { return p < m.pos; });
    // A mark exactly at pos keeps its position and offset, since the inserted text starts there.
    for (auto it = first; it != marks_.end(); ++it) it->pos += length;
    pending_ = {pos, length, static_cast<std::size_t>(first - marks_.begin()), true};
}

void OffsetIndex::BeforeDelete(std::size_t pos, std::size_t length) {
    Settle();
    const char before = ByteBefore(pos);
    const std::size_t removed = MemoLength(read_(pos, length), before);
    auto first = std::upper_bound(marks_.begin(), marks_.end(), pos,
                                  [](std::size_t p, const Place& m) { return p < m.pos; });
    // Marks inside the deleted range and at its end are erased, so none lands on pos, where a mark
    // may already be: with marks at 0, 100 and 200, deleting 150 bytes from 50 leaves only the
    // mark at 0.
    auto kept = std::upper_bound(first, marks_.end(), pos + length,
                                 [](std::size_t p, const Place& m) { return p < m.pos; });
    for (auto it = kept; it != marks_.end(); ++it) {
        it->pos -= length;
        it->offset -= removed;
    }
    marks_.erase(first, kept);
}

std::size_t OffsetIndex::MarkAtOrBeforePos(std::size_t pos) const {
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), pos,
                                     [](std::size_t p, const Place& m) { return p < m.pos; });
    // The mark at index 0 has position 0, so the upper bound lies past it and the index is never
    // below 0.
    return static_cast<std::size_t>(it - marks_.begin()) - 1;
}

std::size_t OffsetIndex::MarkAtOrBeforeOffset(std::size_t offset) const {
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                     [](std::size_t o, const Place& m) { return o < m.offset; });
    return static_cast<std::size_t>(it - marks_.begin()) - 1;
}

Place OffsetIndex::Walk(std::size_t from, std::size_t target, bool byPos, bool after) {
    const std::size_t total = length_();
    Place here = marks_[from];
    std::size_t markAt = from;
    for (;;) {
        const std::size_t want = std::min(kSpacing, total - here.pos);
        std::string_view piece = read_(here.pos, want);
        char before = '\0';
        if (!piece.empty() && piece.front() == '\n') {  // a break, or the LF of a CR LF
            before = ByteBefore(here.pos);
            // ByteBefore reads the text, which may end the view of the piece, so the piece is read
            // again; only an LF at its start depends on the byte before it.
            piece = read_(here.pos, want);
        }
        const bool last = here.pos + want == total;
        const std::string_view whole = piece.substr(0, WholeCharacters(piece, last));
        if (byPos && target - here.pos <= whole.size())
            return {target, here.offset + MemoLength(whole.substr(0, target - here.pos), before)};
        const Place end{here.pos + whole.size(), here.offset + MemoLength(whole, before)};
        // For Before, a piece that ends exactly at the target offset is walked through; After goes
        // on to the next piece. At the text's end the walk finishes in this piece whatever the
        // target.
        if (!byPos && (end.offset > target || (end.offset == target && !after) || last)) {
            OffsetWalk walk = OffsetWalk::OverDocument(whole, {}, before);
            const Place p = after ? walk.After(target - here.offset) : walk.Before(target - here.offset);
            return {here.pos + p.pos, here.offset + p.offset};
        }
        // An empty piece would make no progress.
        if (last || whole.empty()) return end;
        // The whole piece lies before the target: leave a mark at its end.
        if (markAt + 1 < marks_.size() && marks_[markAt + 1].pos <= end.pos) {
            here = marks_[++markAt];  // an existing mark further on: go on from it
            continue;
        }
        // Any next mark lies beyond end, so the marks stay sorted.
        marks_.insert(marks_.begin() + static_cast<std::ptrdiff_t>(markAt + 1), end);
        here = end;
        ++markAt;
    }
}

Place OffsetIndex::Before(std::size_t offset) {
    Settle();
    return Walk(MarkAtOrBeforeOffset(offset), offset, false, false);
}

Place OffsetIndex::After(std::size_t offset) {
    Settle();
    return Walk(MarkAtOrBeforeOffset(offset), offset, false, true);
}

std::size_t OffsetIndex::OffsetOf(std::size_t pos) {
    Settle();
    pos = std::min(pos, length_());
    return Walk(MarkAtOrBeforePos(pos), pos, true, false).offset;
}

}  // namespace cp932
