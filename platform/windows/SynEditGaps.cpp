// Scintilla's buffers have their gaps moved to where the user is about to type.
//
// Scintilla holds the text, and the style of each byte, in two buffers each with one gap,
// which an edit first moves to its place by copying everything in between; a read across
// the text's gap moves that gap too. In a large memo the first key in a new place copied
// tens of megabytes twice and showed late: the gaps are moved once the caret has come to
// rest, before the user types.
#include <cstdlib>

#include "platform/windows/SynEdit.h"

namespace {

constexpr long kGapWorthMoving = 1 << 20;  // bytes: less is copied in a fraction of a millisecond
constexpr int kCaretRestMs = 100;

}  // namespace

void SynEdit::InstallGapMover() {
    gapTimer_.setSingleShot(true);
    gapTimer_.setInterval(kCaretRestMs);
    connect(&gapTimer_, &QTimer::timeout, this, &SynEdit::MoveGapsToCaret);
}

void SynEdit::NoteGaps(bool insertion, long position, long length) {
    styleGap_ = insertion ? position + length : position;
}

// A caret move starts the rest anew; the gaps moving away from a caret that stays start
// it only if it is not running, so that idle work reading the text does not put it off.
void SynEdit::CheckGaps(bool caretMoved) const {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const bool far = std::labs(caret - SendScintilla(SCI_GETGAPPOSITION)) > kGapWorthMoving ||
                     std::labs(caret - styleGap_) > kGapWorthMoving;
    if (!far) {
        if (caretMoved) gapTimer_.stop();
    } else if (caretMoved || !gapTimer_.isActive()) {
        gapTimer_.start();
    }
}

void SynEdit::NoteLongRead(long length) const {
    if (length >= kGapWorthMoving) CheckGaps(false);
}

// Only a lone caret of a plain selection, outside virtual space, is used: Scintilla puts
// the caret after an insertion as a plain selection with nothing selected, and takes a
// column of virtual space at the place.
bool SynEdit::CanMoveGaps() const {
    return !settingText_ && !composing_ && preeditLength_ == 0 && batchDepth_ == 0 && !wrapHeld_ &&
           !SendScintilla(SCI_GETREADONLY) && SendScintilla(SCI_GETSELECTIONS) == 1 &&
           SendScintilla(SCI_GETSELECTIONEMPTY) && SendScintilla(SCI_GETSELECTIONMODE) == SC_SEL_STREAM &&
           SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) == 0 &&
           SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0UL) == 0;
}

// A character put in at the caret and taken out again, out of the undo history and
// unheard by the change handlers, moves both gaps. The styled mark, which an edit lowers
// to its place, goes back where it was: nothing is styled again.
void SynEdit::MoveGapsToCaret() {
    if (!CanMoveGaps()) return;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    const bool collecting = SendScintilla(SCI_GETUNDOCOLLECTION);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(caret), "a");
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(caret), 1L);
    SendScintilla(SCI_SETUNDOCOLLECTION, collecting ? 1L : 0L);
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
    styleGap_ = caret;
}
