// Shift_JIS offsets of places in the editor's UTF-8 text, kept through edits, so that
// mapping an offset to a position (or back) reads a few kilobytes near it instead of the
// text from its start.
//
// Display breaks (DisplayBreaks.h) have no offset: the offsets are the memo's.
//
// The index keeps marks (a character start and its offset) about kSpacing bytes apart,
// found while walking and only as far as a question has needed. An edit moves the marks
// after it; each character's width in Shift_JIS does not depend on its neighbours, so a
// mark moves by exactly what the edit inserted or deleted.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/logic/OffsetWalk.h"

namespace cp932 {

class OffsetIndex {
public:
    // Reads length bytes of the text from pos (the view must stay valid until the next
    // read), and the text's length in bytes.
    using Reader = std::function<std::string_view(std::size_t pos, std::size_t length)>;
    using Length = std::function<std::size_t()>;
    static constexpr std::size_t kSpacing = 64 * 1024;

    OffsetIndex(Reader read, Length length) : read_(std::move(read)), length_(std::move(length)) {}

    // A new text: nothing is known beyond its start.
    void Reset();
    // A place of the text known without walking (while the text was being put in): a
    // character start and its offset. Later questions walk from it.
    void Learn(Place place);
    // An edit about to be made. The inserted text is counted once it is in the text, at
    // the next question or edit; a deletion is counted now, while its text is there.
    void BeforeInsert(std::size_t pos, std::size_t length);
    void BeforeDelete(std::size_t pos, std::size_t length);

    // The last character start at or before offset; the first at or after it.
    Place Before(std::size_t offset);
    Place After(std::size_t offset);
    // The offset of a position (a character start).
    std::size_t OffsetOf(std::size_t pos);

private:
    void Settle();
    char ByteBefore(std::size_t pos);
    // Walks from the mark at index `from` towards the target (a position when byPos,
    // else an offset), leaving marks on the way; returns the place reached.
    Place Walk(std::size_t from, std::size_t target, bool byPos, bool after);
    std::size_t MarkAtOrBeforePos(std::size_t pos) const;
    std::size_t MarkAtOrBeforeOffset(std::size_t offset) const;

    Reader read_;
    Length length_;
    std::vector<Place> marks_{Place{}};
    struct Pending {
        std::size_t pos = 0, length = 0, firstMoved = 0;
        bool active = false;
    } pending_;
};

}  // namespace cp932
