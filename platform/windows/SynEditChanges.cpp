// The change event, and lead bytes that the user's edits join with a second byte.
#include <algorithm>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplaySplice.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/SynEditBatch.h"

// ---- change notification ----------------------------------------------------------------

// Notices come before each insertion and deletion (see the constructor).
void SynEdit::OnModified(int position, int type, const char*, int length, int, int, int, int, int,
                         int) {
    const bool insertion = type & SC_MOD_BEFOREINSERT;
    if (!insertion && !(type & SC_MOD_BEFOREDELETE)) return;
    ++changeCounter_;
    if (length >= kWrapAtOnce && wordWrap_ && !wrapHeld_ && !settingText_) HoldWrapping();
    const auto pos = static_cast<std::size_t>(position), n = static_cast<std::size_t>(length);
    if (!settingText_) insertion ? index_.BeforeInsert(pos, n) : index_.BeforeDelete(pos, n);
    NoteBreaks(insertion, position, length);
    if (!unscanned_.empty()) MoveUnscanned(insertion, position, length);
    NotePlain(insertion, position, length);
    NoteGaps(insertion, position, length);
    if (wordWrap_ && !wrapHeld_ && !settingText_) RepaintRowsOf(position);
    if (mayHoldLoneLeads_ && !splicing_ && !(type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)))
        NoteSeam(insertion, position, length);
    if (settingText_ || composing_) return;
    if (batchDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    // A change from outside the editor's own operations: announced once it is made.
    if (changeQueued_) return;
    changeQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        changeQueued_ = false;
        ResumeWrapping();
        emit Changed();
    }, Qt::QueuedConnection);
}

// Scintilla wraps every line a change brings in at once when wrapping is on: seconds for
// a large replace all, or for undoing one. Off during such a change and on again after it,
// wrapping covers what is shown and leaves the rest to idle time.
void SynEdit::HoldWrapping() {
    wrapHeld_ = true;
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
}

void SynEdit::ResumeWrapping() {
    if (!wrapHeld_) return;
    wrapHeld_ = false;
    SendScintilla(SCI_SETWRAPMODE, wordWrap_ ? SC_WRAP_WORD : SC_WRAP_NONE);
    SendScintilla(SCI_SCROLLCARET);
}

// An edit styles its line afresh, and the style of every run after the edit may change
// (styles go in turn from the line's start), its line end included, which Scintilla
// counts as reaching the next line. Were any of those rows outside the area Scintilla
// paints next, it would take the styling for a change of layout and lay out again every
// line from the top of the view to the end of the memo: the rows of the line and of the
// next, and one more should the line grow, are painted with the edit.
void SynEdit::RepaintRowsOf(long position) {
    constexpr long kSpareRows = 4;  // the growth, and the rows of a last line
    const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
    const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    // Rows as laid out so far (SCI_WRAPCOUNT would lay the line out, here in mid-edit).
    const long firstRow = SendScintilla(SCI_VISIBLEFROMDOCLINE, line) - top;
    const long endRow = SendScintilla(SCI_VISIBLEFROMDOCLINE, std::min(line + 2, lastLine)) + kSpareRows - top;
    const long rowHeight = SendScintilla(SCI_TEXTHEIGHT, line);
    const QRect area(0, static_cast<int>(firstRow * rowHeight), viewport()->width(),
                     static_cast<int>((endRow - firstRow) * rowHeight));
    if (area.intersects(viewport()->rect())) viewport()->update(area.intersected(viewport()->rect()));
}

// ---- lead bytes joined by the user's edits ------------------------------------------------

// Joints an edit made: both ends of an insertion, the place of a deletion. Joints noted
// earlier move with the text.
void SynEdit::NoteSeam(bool insertion, long position, long length) {
    for (long& seam : seams_) {
        if (insertion && seam >= position)
            seam += length;
        else if (!insertion && seam > position)
            seam = std::max(position, seam - length);
    }
    seams_.push_back(position);
    if (insertion) seams_.push_back(position + length);
}

// A lead byte standing alone before a joint pairs with the byte after it when that can
// be a second byte: the display is read again there so it shows what the bytes form.
void SynEdit::RepairSeams() {
    if (seams_.empty()) return;
    std::sort(seams_.begin(), seams_.end());
    seams_.erase(std::unique(seams_.begin(), seams_.end()), seams_.end());
    std::vector<cp932::ByteEdit> edits;
    for (long seam : seams_)
        if (seam > 0 && seam <= DocLength()) edits.push_back({static_cast<std::size_t>(seam), static_cast<std::size_t>(seam), 0, 0, {}});
    seams_.clear();
    std::vector<cp932::DisplayEdit> plan;
    for (cp932::DisplayEdit& d : PlanNear(edits))
        if (RangeView(static_cast<long>(d.from), static_cast<long>(d.to)) != d.utf8) plan.push_back(std::move(d));
    if (plan.empty()) return;
    // The caret keeps its place in the text; inside a mended character it goes after it.
    auto moved = [&plan](long pos) {
        long shift = 0;
        for (const cp932::DisplayEdit& d : plan) {
            if (pos < static_cast<long>(d.from) || (pos == static_cast<long>(d.from) && d.to > d.from)) break;
            if (pos < static_cast<long>(d.to)) return static_cast<long>(d.from + d.utf8.size()) + shift;
            shift += static_cast<long>(d.utf8.size()) - static_cast<long>(d.to - d.from);
        }
        return pos + shift;
    };
    const long anchor = moved(SendScintilla(SCI_GETANCHOR)), caret = moved(SendScintilla(SCI_GETCURRENTPOS));
    const bool plain = !IsRectangle();
    ApplyDisplayEdits(plan, false, 0);
    if (plain) SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

