// URIs in the text: styled by the container lexer, opened by a click.
#include <algorithm>

#include "platform/logic/UriScanner.h"
#include "platform/windows/IdleTickBatch.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/WrapStyling.h"

// ---- URI styling -------------------------------------------------------------------------

// Scintilla asks for styles from where styling stopped up to what it is about to show or
// lay out; after an edit near the start and a jump to the end of a large memo that is the
// whole text. Only the last stretch is searched for URIs; what lies before it keeps the
// styles it has (SkipStyled) and is searched when it comes into view (ScanVisibleLines).
// Text never styled since it came in is styled for the idle layout, which asks for it as
// it goes; the view leaves it to the layout, and Scintilla's mark of how far the text is
// styled goes back to where it starts.
void SynEdit::OnStyleNeeded(int position) {
    constexpr long kSearchedAtOnce = 256 * 1024;
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    int first = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, endStyled));
    const int last = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<long>(position)));
    const int top = static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    long hold = -1;
    if (position - endStyled > 2 * kSearchedAtOnce) {
        // The idle layout lays out every line it asks for, above the view or below it:
        // none of them may be left plain.
        const bool forTheView = !IdleTickBatch::InIdleWork();
        const int skipTo = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position - kSearchedAtOnce));
        hold = SkipStyled(SendScintilla(SCI_POSITIONFROMLINE, first), SendScintilla(SCI_POSITIONFROMLINE, skipTo),
                          forTheView);
        first = hold < 0 ? skipTo : std::max(skipTo, std::min(top, last));
    }
    // Lines shown are styled and searched; the others only for the layout, and searched
    // once shown.
    const int shownFrom = wordWrap_ ? top : first;
    const int shownTo = wordWrap_ ? LastShownLine() : last;
    if (first < shownFrom) StyleLinesForLayout(first, std::min(last, shownFrom - 1));
    for (int line = std::max(first, shownFrom); line <= std::min(last, shownTo); ++line) StyleLine(line);
    if (last > shownTo) StyleLinesForLayout(std::max(first, shownTo + 1), last);
    if (hold >= 0) SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(hold), 0x1fL);
}

void SynEdit::StyleLinesForLayout(int firstLine, int lastLine) {
    const long from = SendScintilla(SCI_POSITIONFROMLINE, firstLine);
    const long to = lastLine + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, lastLine + 1)
                                                                   : DocLength();
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x1fL);
    StyleForLayout(from, to);
    AddStretch(unscanned_, from, to);
}

// Marks [from, to) as styled without styling it: a line's styles depend on that line
// alone, so they are still right for every line no edit touched, and its URIs are
// searched again once it is shown. Text in Scintilla's plain style, put in since, is
// styled now when there is little of it or when no stretch may be held; otherwise the
// first large stretch of it (a memo just opened, a large paste) is where the mark
// stays, returned; -1 when there is none.
long SynEdit::SkipStyled(long from, long to, bool mayHold) {
    constexpr long kStyledAtOnce = 256 * 1024;
    long hold = -1;
    std::vector<std::pair<long, long>> plain;
    for (const auto& [a, b] : plain_)
        if (a < to && b > from) plain.emplace_back(std::max(a, from), std::min(b, to));
    std::sort(plain.begin(), plain.end());
    for (const auto& [a, b] : plain) {
        if (mayHold && b - a > kStyledAtOnce) {
            hold = LineStartAt(a);
            break;
        }
        const long lineFrom = LineStartAt(a), lineTo = LineStartAfter(b, to);
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(lineFrom), 0x1fL);
        StyleForLayout(lineFrom, lineTo);
    }
    AddStretch(unscanned_, from, hold < 0 ? to : hold);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(to), 0x1fL);
    return hold;
}

long SynEdit::LineStartAt(long position) const {
    return SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, position));
}

// The start of the line after the one holding the byte before position, at most limit.
long SynEdit::LineStartAfter(long position, long limit) const {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, std::max(0L, position - 1));
    const long next = line + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, line + 1)
                                                                 : DocLength();
    return std::min(next, limit);
}

// Text goes in with Scintilla's plain style; it is noted until its lines are styled.
void SynEdit::NotePlain(bool insertion, long position, long length) {
    constexpr std::size_t kMostNoted = 64;
    MoveStretches(plain_, insertion, position, length);
    if (!insertion || settingText_) return;
    plain_.emplace_back(position, position + length);
    if (plain_.size() > kMostNoted) {  // one stretch over them all is as good
        long a = plain_.front().first, b = plain_.front().second;
        for (const auto& [x, y] : plain_) a = std::min(a, x), b = std::max(b, y);
        plain_ = {{a, b}};
    }
}

int SynEdit::LastShownLine() const {
    const long bottom = SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN) + 1;
    return static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, bottom));
}

// Lines styled plain without a search for URIs are searched once they are shown.
void SynEdit::ScanVisibleLines() {
    if (unscanned_.empty()) return;
    const auto [from, to] = ShownStretch();
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    bool restyled = false;
    std::vector<std::pair<long, long>> left;
    for (const auto& [a, b] : unscanned_) {
        if (b <= from || a >= to) {
            left.emplace_back(a, b);
            continue;
        }
        const long lo = std::max(a, from), hi = std::min(b, to);
        const long lineLo = SendScintilla(SCI_LINEFROMPOSITION, lo);
        const long lineHi = SendScintilla(SCI_LINEFROMPOSITION, hi);
        for (long line = lineLo; line <= lineHi; ++line) StyleLine(static_cast<int>(line));
        const long doneFrom = SendScintilla(SCI_POSITIONFROMLINE, lineLo);
        const long doneTo = SendScintilla(SCI_POSITIONFROMLINE, lineHi + 1);
        if (a < doneFrom) left.emplace_back(a, doneFrom);
        if (doneTo < b) left.emplace_back(doneTo, b);
        restyled = true;
    }
    unscanned_ = std::move(left);
    // Styling a line moves Scintilla's mark of how far the text is styled: put it back.
    if (restyled) SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0x1fL);
}

// Edits move the stretches still to be searched; a stretch an edit touches is searched
// again from its start (the styles Scintilla keeps move with the text by themselves).
void SynEdit::MoveUnscanned(bool insertion, long position, long length) {
    MoveStretches(unscanned_, insertion, position, length);
}

void SynEdit::StyleLine(int line) {
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    long contentEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long lineEnd = line + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, line + 1) : DocLength();
    std::string text = RangeUtf8(start, contentEnd);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x1fL);
    long at = 0;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (static_cast<long>(m.start) > at)
            SetTextStyling(*this, std::string_view(text).substr(at), m.start - at, kStyleText,
                           kStyleTextBreak);
        bool seen = visited_.count(text.substr(m.start, m.length)) != 0;
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(m.length),
                      seen ? kStyleVisitedUri : kStyleUri);
        at = static_cast<long>(m.start + m.length);
    }
    if (lineEnd - start > at)
        SetTextStyling(*this, std::string_view(text).substr(at), lineEnd - start - at, kStyleText,
                       kStyleTextBreak);
    if (!plain_.empty()) RemoveStretch(plain_, start, lineEnd);
}

bool SynEdit::ActivateUriAt(const QPoint& point) {
    long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()),
                             static_cast<long>(point.y()));
    if (pos < 0) return false;
    long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    std::string text = RangeUtf8(start, SendScintilla(SCI_GETLINEENDPOSITION, line));
    long column = pos - start;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (column < static_cast<long>(m.start) || column >= static_cast<long>(m.start + m.length))
            continue;
        std::string found = text.substr(m.start, m.length);
        visited_.insert(found);
        SendScintilla(SCI_STARTSTYLING, 0UL, 0x1fL);  // restyle: every copy turns visited
        update();
        emit UriActivated(QString::fromUtf8(uri::TargetFor(found, m.kind)));
        return true;
    }
    return false;
}

