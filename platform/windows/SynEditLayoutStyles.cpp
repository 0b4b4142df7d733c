// Styles for the idle layout of wrapped text that is not shown yet.
//
// Scintilla measures text in pieces of one style. Text the user sees is styled by its wrap
// runs (WrapStyling.h), and Scintilla lays out a line of runs with the platform's text
// layout for each multi-character piece. Text laid out before it is shown takes the two
// look-alike styles in turn a character apiece instead: Scintilla then finds each piece in
// its position cache, and the idle layout of a large memo takes a sixth of the time. Such
// text is styled by its runs, and wrapped by them, once it is shown (ScanVisibleLines).
#include <algorithm>

#include "platform/logic/WrapBreaks.h"
#include "platform/windows/SynEdit.h"

void SynEdit::StyleForLayout(long from, long to) {
    constexpr long kPiece = 1 << 20;
    std::string styles;
    char next = static_cast<char>(kStyleText);
    for (long at = from; at < to; at += kPiece) {
        const long end = std::min(to, at + kPiece);
        StylesPerCharacter(RangeView(at, end), static_cast<char>(kStyleText),
                           static_cast<char>(kStyleTextBreak), &next, styles);
        SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
    }
    plainFrom_ = std::max(plainFrom_, to);
}

// A jump to the end of a large memo styles all before it plain at once, and the key after
// the jump waits for that; restyling it all for the layout there and then would double
// the wait. It is restyled a few megabytes per turn of the event loop instead, far ahead
// of the idle layout, which starts on it a few lines at a time.
void SynEdit::StyleForLayoutLater(long from, long to) {
    AddStretch(forLayout_, from, to);
    layoutStyler_->start();
}

void SynEdit::StyleSomeForLayout() {
    constexpr long kTurn = 4 << 20;
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    // Text after an edit is styled afresh when Scintilla needs it; what is shown is styled
    // by its runs.
    RemoveStretch(forLayout_, endStyled, DocLength() + 1);
    const auto [shownFrom, shownTo] = ShownStretch();
    RemoveStretch(forLayout_, shownFrom, shownTo);
    if (forLayout_.empty()) {
        layoutStyler_->stop();
        return;
    }
    auto& [from, to] = forLayout_.front();
    // A turn ends at a line start, which is a character start.
    const long line = SendScintilla(SCI_LINEFROMPOSITION, std::min(to, from + kTurn));
    const long end = std::max(from, std::min(to, SendScintilla(SCI_POSITIONFROMLINE, line)));
    const long upTo = end > from ? end : to;
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x1fL);
    StyleForLayout(from, upTo);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0x1fL);  // the mark stays
    from = upTo;
    if (from >= to) forLayout_.erase(forLayout_.begin());
}

std::pair<long, long> SynEdit::ShownStretch() const {
    const long top = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    return {SendScintilla(SCI_POSITIONFROMLINE, top),
            SendScintilla(SCI_GETLINEENDPOSITION, static_cast<long>(LastShownLine()))};
}

// The idle layout styles text a few lines at a time: stretches that meet become one.
void SynEdit::AddStretch(std::vector<std::pair<long, long>>& stretches, long from, long to) {
    if (!stretches.empty() && stretches.back().second == from)
        stretches.back().second = to;
    else
        stretches.emplace_back(from, to);
}

void SynEdit::RemoveStretch(std::vector<std::pair<long, long>>& stretches, long from, long to) {
    std::vector<std::pair<long, long>> left;
    for (const auto& [a, b] : stretches) {
        if (b <= from || a >= to) {
            left.emplace_back(a, b);
            continue;
        }
        if (a < from) left.emplace_back(a, from);
        if (to < b) left.emplace_back(to, b);
    }
    stretches = std::move(left);
}

// Edits move the stretches; a stretch an edit touches keeps what is left of it.
void SynEdit::MoveStretches(std::vector<std::pair<long, long>>& stretches, bool insertion,
                            long position, long length) {
    for (auto& [a, b] : stretches) {
        if (insertion) {
            if (a >= position) a += length;
            if (b >= position) b += length;
        } else {
            a = a > position ? std::max(position, a - length) : a;
            b = b > position ? std::max(position, b - length) : b;
        }
    }
}
