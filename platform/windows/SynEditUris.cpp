// URIs in the text: styled by the container lexer, opened by a click.
#include <algorithm>

#include "platform/logic/UriScanner.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/WrapStyling.h"

// ---- URI styling -------------------------------------------------------------------------

// Scintilla asks for styles from where styling stopped up to what it is about to show or
// lay out; after a jump to the end of a large memo that is the whole text. Only the last
// stretch is searched for URIs; what lies before it gets the plain style at once (and a
// character apiece soon after when wrapped: StyleForLayoutLater) and is searched when it
// comes into view (ScanVisibleLines).
void SynEdit::OnStyleNeeded(int position) {
    constexpr long kSearchedAtOnce = 256 * 1024;
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    int first = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, endStyled));
    const int last = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<long>(position)));
    if (position - endStyled > 2 * kSearchedAtOnce) {
        const int plainTo = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position - kSearchedAtOnce));
        const long from = SendScintilla(SCI_POSITIONFROMLINE, first);
        const long to = SendScintilla(SCI_POSITIONFROMLINE, plainTo);
        StylePlain(from, to);
        AddStretch(unscanned_, from, to);
        if (wordWrap_) StyleForLayoutLater(from, to);
        first = plainTo;
    }
    // Below the view only the idle layout asks: styled for it, and searched once shown.
    const int shownTo = wordWrap_ ? LastShownLine() : last;
    for (int line = first; line <= std::min(last, shownTo); ++line) StyleLine(line);
    if (last > shownTo) {
        const long from = SendScintilla(SCI_POSITIONFROMLINE, std::max(first, shownTo + 1));
        const long to = last + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, last + 1) : DocLength();
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x1fL);
        StyleForLayout(from, to);
        AddStretch(unscanned_, from, to);
    }
}

// Scintilla sets style bytes one at a time, a third of a second for a 100 MB memo: the
// bytes known to be plain already are only marked as styled.
void SynEdit::StylePlain(long from, long to) {
    const long plainFrom = std::clamp(plainFrom_, from, to);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x1fL);
    SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(plainFrom - from), kStyleText);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(to), 0x1fL);
}

// Text put in is plain wherever it goes; a deletion draws what followed it back.
void SynEdit::MovePlainFrom(bool insertion, long position, long length) {
    if (position >= plainFrom_) return;
    plainFrom_ = insertion ? plainFrom_ + length : std::max(position, plainFrom_ - length);
}

int SynEdit::LastShownLine() const {
    const long bottom = SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN) + 1;
    return static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, bottom));
}

// Lines styled plain without a search for URIs are searched once they are shown.
void SynEdit::ScanVisibleLines() {
    if (unscanned_.empty()) return;
    const auto [from, to] = ShownStretch();
    RemoveStretch(forLayout_, from, to);  // styled by its runs now, never for the layout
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
    MoveStretches(forLayout_, insertion, position, length);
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
    plainFrom_ = std::max(plainFrom_, lineEnd);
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

