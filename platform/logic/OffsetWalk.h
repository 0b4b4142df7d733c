// Walking the editor's UTF-8 display text while counting the Shift_JIS bytes it stands
// for. Every character of the display text is one unit of the CP932 codec (one or two
// bytes), so a byte offset that falls inside a two-byte character has no position of
// its own: the walk says which character start lies before it and which after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace cp932 {

// A character start in display text: its byte position there and the Shift_JIS offset
// it stands for (counted from wherever the walk began).
struct Place {
    std::size_t pos = 0;
    std::size_t offset = 0;
    bool operator==(const Place&) const = default;
};

// Walks forward only; every question about an offset below the place reached so far
// is answered with that place.
class OffsetWalk {
public:
    explicit OffsetWalk(std::string_view utf8, Place start = {})
        : text_(utf8), here_(start), previous_(start) {}
    // A walk over the editor's document, whose display breaks (DisplayBreaks.h) have no
    // offset of their own; before: the byte before the text, which says whether an LF at
    // its start is one.
    static OffsetWalk OverDocument(std::string_view utf8, Place start, char before) {
        OffsetWalk walk(utf8, start);
        walk.document_ = true;
        walk.before_ = before;
        return walk;
    }

    // The last character start whose offset is at most offset.
    Place Before(std::size_t offset);
    // The first character start whose offset is at least offset (the end of the text
    // when the offset lies beyond it).
    Place After(std::size_t offset);

    Place Here() const { return here_; }
    // Where the last step over one character began.
    Place Previous() const { return previous_; }
    bool AtEnd() const { return here_.pos >= text_.size(); }

private:
    void Step(int utf8, int sjis);

    std::string_view text_;
    Place here_;
    Place previous_;
    bool document_ = false;
    char before_ = '\0';
};

}  // namespace cp932
