/*
 * Each ASCII byte steps one offset, or none for a display break in a document walk; each other
 * character steps its Shift_JIS width, unless that would carry the walk past the offset.
 */
#include "platform/logic/OffsetWalk.h"

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"

namespace cp932 {

void OffsetWalk::Step(int utf8, int sjis) {
    previous_ = here_;
    here_.pos += static_cast<std::size_t>(utf8);
    here_.offset += static_cast<std::size_t>(sjis);
}

Place OffsetWalk::Before(std::size_t offset) {
    while (here_.pos < text_.size() && here_.offset < offset) {
        if (static_cast<unsigned char>(text_[here_.pos]) < 0x80) {
            Step(1, document_ && display::IsBreak(text_, here_.pos, before_) ? 0 : 1);
            continue;
        }
        const CharSize c = firstCharSize(text_.substr(here_.pos));
        if (here_.offset + static_cast<std::size_t>(c.sjis) > offset) break;
        Step(c.utf8, c.sjis);
    }
    return here_;
}

Place OffsetWalk::After(std::size_t offset) {
    Before(offset);
    // Only a two-byte character can stop Before short of the offset: for "aあ", Before(2) gives
    // {1,1}, and After steps on to {4,3}.
    if (here_.offset < offset && here_.pos < text_.size()) {
        const CharSize c = firstCharSize(text_.substr(here_.pos));
        Step(c.utf8, c.sjis);
    }
    return here_;
}

}  // namespace cp932
