// The selection and the caret in byte offsets, undo and redo, and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"
#include "platform/logic/OffsetWalk.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/SynEditBatch.h"

#include "platform/windows/SjisMimeData.h"

namespace {
const QString& kSjisMime = SjisMimeData::kSjisType;
}

// ---- selection and caret ---------------------------------------------------------------

std::vector<std::pair<long, long>> SynEdit::SelectionRanges() const {
    std::vector<std::pair<long, long>> ranges;
    const int n = static_cast<int>(SendScintilla(SCI_GETSELECTIONS));
    for (int i = 0; i < n; ++i)
        ranges.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, i), SendScintilla(SCI_GETSELECTIONNEND, i));
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

bool SynEdit::IsRectangle() const {
    return SendScintilla(SCI_SELECTIONISRECTANGLE) && SendScintilla(SCI_GETSELECTIONS) > 1;
}

int SynEdit::ExactCut() const {
    const ExactEnd& x = exactEnd_;
    if (x.cut == 0 || x.change != changeCounter_ || IsRectangle() ||
        x.anchor != SendScintilla(SCI_GETANCHOR) || x.caret != SendScintilla(SCI_GETCURRENTPOS))
        return 0;
    return x.cut;
}

long long SynEdit::SelStart() const {
    return OffsetOfPosition(SelectionRanges().front().first);
}

std::string SynEdit::SelText() const {
    if (IsRectangle()) {
        std::string out;
        const auto ranges = SelectionRanges();
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (i > 0) out += "\r\n";
            out += cp932::encode(RangeView(ranges[i].first, ranges[i].second));
        }
        return out;
    }
    std::string text = cp932::encode(
        RangeView(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)));
    text.resize(text.size() - static_cast<std::size_t>(ExactCut()));
    if (HasBreaks()) display::StripBreaks(text, '\0');
    return text;
}

long long SynEdit::SelLength() const {
    if (IsRectangle()) {
        // From the rectangle's first character to the end of its last row; the text a
        // copy takes has line ends of its own between the rows.
        const auto ranges = SelectionRanges();
        long last = 0;
        for (const auto& r : ranges) last = std::max(last, r.second);
        return static_cast<long long>(cp932::encodedLength(RangeView(ranges.front().first, last)));
    }
    return static_cast<long long>(cp932::encodedLength(RangeView(
               SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)))) -
           ExactCut();
}

bool SynEdit::SelAvail() const { return SendScintilla(SCI_GETSELECTIONEMPTY) == 0; }

SelectionExtent SynEdit::Extent() const {
    if (IsRectangle())
        return {SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR),
                SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE),
                SendScintilla(SCI_GETRECTANGULARSELECTIONCARET),
                SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), true, 0};
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    return {SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main),
            SendScintilla(SCI_GETCURRENTPOS), SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main),
            false, ExactCut()};
}

std::optional<SelectionStep> SynEdit::StepFrom(const SelectionExtent& from) const {
    const SelectionExtent to = Extent();
    // A lone lead byte may pair with what follows it, so its neighbourhood is not local.
    if (from.rectangle || to.rectangle || from.cut != 0 || to.cut != 0 || mayHoldLoneLeads_)
        return std::nullopt;
    long fixed, was, now;
    if (from.anchor == to.anchor) {
        fixed = to.anchor, was = from.caret, now = to.caret;
    } else if (from.caret == to.caret) {
        fixed = to.caret, was = from.anchor, now = to.anchor;
    } else {
        return std::nullopt;
    }
    if ((was < fixed && now > fixed) || (was > fixed && now < fixed)) return std::nullopt;
    const long lo = std::min(was, now), hi = std::max(was, now);
    if (hi - lo > std::abs(now - fixed)) return std::nullopt;
    SelectionStep step;
    step.grew = std::abs(now - fixed) > std::abs(was - fixed);
    const bool rightEnd = was > fixed || now > fixed;
    if (rightEnd && lo > fixed)
        step.before = cp932::encode(RangeView(SendScintilla(SCI_POSITIONBEFORE, lo), lo));
    if (!rightEnd && hi < fixed)
        step.after = cp932::encode(RangeView(hi, SendScintilla(SCI_POSITIONAFTER, hi)));
    step.stretch = cp932::encode(RangeView(lo, hi));
    return step;
}

// After a jump the caret was scrolled to by line heights still estimated where the text
// is not laid out yet: a paint lays out the shown lines, which may make them taller, and
// only then is the caret brought into view.
void SynEdit::ShowCaretAfterLayout() {
    viewport()->repaint();
    SendScintilla(SCI_SCROLLCARET);
}

void SynEdit::SetSelStart(long long offset) { GoToPosition(PositionOfOffset(offset)); }

void SynEdit::GoToPosition(long pos) {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const long shown = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    if (wordWrap_ && std::abs(line - shown) > 1000) {
        // A jump far away (a match far down): shown like Ctrl+End (see keyPressEvent).
        SendScintilla(SCI_GOTOPOS, pos);
        ShowCaretAfterLayout();
        return;
    }
    SendScintilla(SCI_GOTOPOS, pos);
}

// The selection shows whole characters and never ends between CR and LF; an end the
// editor cannot show (inside a two-byte character, or on the CR of a line break) shows
// the whole character or line break, while SelLength, SelText and replacing the
// selection keep to the bytes asked for.
void SynEdit::SetSelLength(long long length) {
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const auto want = static_cast<std::size_t>(std::max(0LL, length));
    // Characters are at most four UTF-8 bytes per Shift_JIS byte: read no further.
    const long upTo = std::min<long>(DocLength(), start + 4 * static_cast<long>(want) + 8);
    const char before = start > 0 ? RangeView(start - 1, start).front() : '\0';
    cp932::OffsetWalk walk = cp932::OffsetWalk::OverDocument(RangeView(start, upTo), {}, before);
    cp932::Place end = walk.After(want);
    end.pos += static_cast<std::size_t>(start);
    if (InsideLineBreak(static_cast<long>(end.pos))) end = {end.pos + 1, end.offset + 1};
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end.pos));
    exactEnd_ = {SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETCURRENTPOS), changeCounter_,
                 static_cast<int>(end.offset - std::min(end.offset, want))};
}

int SynEdit::CaretY() const {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    return static_cast<int>(line - BreaksBefore(SendScintilla(SCI_POSITIONFROMLINE, line))) + 1;
}

int SynEdit::CaretX() const {
    // While composing, the column is where the committed text would go.
    long pos = preeditLength_ > 0 ? preeditFrom_ : SendScintilla(SCI_GETCURRENTPOS);
    long lineStart = MemoLineStart(pos);
    long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                      SendScintilla(SCI_GETMAINSELECTION));
    // A line in pieces can be megabytes long: counted through the offsets, which read
    // only near the two places.
    const long long column = !HasBreaks() ? static_cast<long long>(cp932::encodedLength(RangeView(lineStart, pos)))
                                             : OffsetOfPosition(pos) - OffsetOfPosition(lineStart);
    return static_cast<int>(column + virtualSpace) + 1;
}

bool SynEdit::InsertMode() const { return SendScintilla(SCI_GETOVERTYPE) == 0; }
bool SynEdit::Modified() const { return SendScintilla(SCI_GETMODIFY) != 0; }
bool SynEdit::CanUndo() const { return SendScintilla(SCI_CANUNDO) != 0; }
bool SynEdit::CanRedo() const { return SendScintilla(SCI_CANREDO) != 0; }

void SynEdit::Undo() {
    FinishComposition();
    Batch batch(*this, false);
    SendScintilla(SCI_UNDO);
}

void SynEdit::Redo() {
    FinishComposition();
    Batch batch(*this, false);
    SendScintilla(SCI_REDO);
}

void SynEdit::ClearUndo() { SendScintilla(SCI_EMPTYUNDOBUFFER); }

// The clipboard gets the Unicode text other programs read and, for the program itself,
// the exact bytes (QScintilla's own copy would stop at a NUL byte).
QMimeData* SynEdit::toMimeData(const QByteArray& text, bool rectangular) const {
    return new SjisMimeData(text.toStdString(), 0, rectangular);
}

// The selection's display text, a column selection's rows joined by line ends.
std::string SynEdit::SelectionUtf8() const {
    if (!IsRectangle())
        return display::WithoutBreaks(
            RangeView(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)), '\0');
    std::string out;
    const auto ranges = SelectionRanges();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += RangeView(ranges[i].first, ranges[i].second);
    }
    return out;
}

void SynEdit::CutToClipboard() {
    if (!SelAvail()) return;
    Batch batch(*this);
    CopyToClipboard();
    ClearSelection();
}

void SynEdit::CopyToClipboard() {
    if (!SelAvail()) return;
    QApplication::clipboard()->setMimeData(
        new SjisMimeData(SelectionUtf8(), static_cast<std::size_t>(ExactCut()), IsRectangle()));
}

void SynEdit::PasteFromClipboard() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    bool rectangular = false;
    if (mime) QsciScintilla::fromMimeData(mime, rectangular);
    if (mime && mime->hasFormat(kSjisMime) && !rectangular && !IsRectangle()) {
        // Our own copy: its bytes go in exactly, as one undo step.
        SetSelTextExternal(mime->data(kSjisMime).toStdString());
        return;
    }
    Batch batch(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    paste();
    SendScintilla(SCI_ENDUNDOACTION);
}

void SynEdit::ClearSelection() {
    if (!SelAvail()) return;
    if (ExactCut() > 0) {  // the selection ends inside a character: delete just its bytes
        SetSelTextExternal({});
        return;
    }
    Batch batch(*this);
    SendScintilla(SCI_CLEAR);
}

void SynEdit::SelectAllText() { SendScintilla(SCI_SELECTALL); }

