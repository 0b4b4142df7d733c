// Long lines shown in pieces (DisplayBreaks.h): where the breaks are, and the keys and
// insertions that meet them.
#include <QKeyEvent>
#include <algorithm>

#include "platform/logic/DisplayBreaks.h"
#include "platform/windows/SynEdit.h"

// Breaks move with the edits; those an edit removes go, those it brings in are found
// once it is in (the notice before an insertion does not carry its text).
void SynEdit::NoteBreaks(bool insertion, long position, long length) {
    SettleBreaks();
    auto first = std::lower_bound(breaks_.begin(), breaks_.end(), position);
    if (!insertion) {
        auto last = std::lower_bound(first, breaks_.end(), position + length);
        first = breaks_.erase(first, last);
        for (auto it = first; it != breaks_.end(); ++it) *it -= length;
        return;
    }
    for (auto it = first; it != breaks_.end(); ++it) *it += length;
    unscannedInsert_ = {position, length};
}

void SynEdit::SettleBreaks() const {
    const auto [position, length] = unscannedInsert_;
    if (length == 0) return;
    unscannedInsert_ = {0, 0};
    const char before = position > 0 ? RangeView(position - 1, position).front() : '\0';
    const std::string_view inserted = RangeView(position, std::min(position + length, DocLength()));
    std::vector<long> found;
    for (std::size_t i = inserted.find('\n'); i != std::string_view::npos; i = inserted.find('\n', i + 1))
        if (display::IsBreak(inserted, i, before)) found.push_back(position + static_cast<long>(i));
    if (!found.empty())
        breaks_.insert(std::lower_bound(breaks_.begin(), breaks_.end(), position), found.begin(), found.end());
}

bool SynEdit::HasBreaks() const {
    SettleBreaks();
    return !breaks_.empty();
}

long SynEdit::BreaksBefore(long position) const {
    SettleBreaks();
    return static_cast<long>(std::lower_bound(breaks_.begin(), breaks_.end(), position) - breaks_.begin());
}

bool SynEdit::IsBreakAt(long position) const {
    SettleBreaks();
    return std::binary_search(breaks_.begin(), breaks_.end(), position);
}

// The start of the memo's line that the position is on: the first of its pieces.
long SynEdit::MemoLineStart(long position) const {
    long line = SendScintilla(SCI_LINEFROMPOSITION, position);
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    while (start > 0 && IsBreakAt(start - 1))
        start = SendScintilla(SCI_POSITIONFROMLINE, --line);
    return start;
}

// Text going into the document at `at`: breaks put into its long lines, carrying on the
// piece it goes into. caret: an index into utf8, kept on its character.
std::string SynEdit::Pieced(long at, std::string_view utf8, std::size_t* caret) const {
    std::string out;
    if (utf8.size() <= display::kPieceChars) {  // typing size: a piece may grow a while
        out.assign(utf8);
        return out;
    }
    const long lookBack = std::max(0L, at - static_cast<long>(4 * display::kPieceChars));
    display::Piecer(display::RunAtEnd(RangeView(lookBack, at))).Append(utf8, out, caret);
    return out;
}

// Keys that would take a break out, or put a line end beside one, act on the text
// beyond it: a break is nothing of the memo's, and a line end beside one would show an
// empty row that the memo does not have.
void SynEdit::StepOverBreak(QKeyEvent* e) {
    if (!HasBreaks() || SelAvail() || e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    switch (e->key()) {
        case Qt::Key_Backspace:
            if (caret > 0 && IsBreakAt(caret - 1)) SendScintilla(SCI_GOTOPOS, caret - 1);
            break;
        case Qt::Key_Delete:
            if (IsBreakAt(caret)) SendScintilla(SCI_GOTOPOS, caret + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The line end takes the break's place.
            if (IsBreakAt(caret))
                SendScintilla(SCI_SETSEL, static_cast<unsigned long>(caret), caret + 1);
            else if (caret > 0 && IsBreakAt(caret - 1))
                SendScintilla(SCI_SETSEL, static_cast<unsigned long>(caret - 1), caret);
            break;
        default:
            break;
    }
}
