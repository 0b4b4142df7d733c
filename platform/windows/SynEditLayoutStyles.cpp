// Styles for the idle layout of wrapped text that is not shown yet.
//
// Text is styled by its wrap runs (WrapStyling.h) wherever it is, shown or not, and a
// line's styles depend on that line alone: text laid out in idle time is wrapped as it
// will be shown, and styling it again when it is shown (for its URIs) or after an edit
// elsewhere changes no style byte of a line without URIs. A change of styles in a line
// Scintilla does not paint at that moment would make it lay out again every line from the
// top of the view to the end of the memo.
#include <algorithm>

#include "platform/logic/WrapBreaks.h"
#include "platform/windows/SynEdit.h"

void SynEdit::StyleForLayout(long from, long to) {
    to = std::min(to, DocLength());
    constexpr long kPiece = 1 << 20;
    std::string styles;
    for (long at = from; at < to;) {
        // A piece ends at a line end, so that each line is styled whole.
        long end = std::min(to, at + kPiece);
        while (end < to) {
            const std::string_view ahead = RangeView(end, std::min(to, end + 65536));
            if (ahead.empty()) break;
            const std::size_t lf = ahead.find('\n');
            end += static_cast<long>(lf == std::string_view::npos ? ahead.size() : lf + 1);
            if (lf != std::string_view::npos) break;
        }
        styles.clear();
        AppendLineRunStyles(RangeView(at, end), static_cast<char>(kStyleText),
                            static_cast<char>(kStyleTextBreak), styles);
        SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
        at = end;
    }
    if (!plain_.empty()) RemoveStretch(plain_, from, to);
}

std::pair<long, long> SynEdit::ShownStretch() const {
    const long top = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    return {SendScintilla(SCI_POSITIONFROMLINE, top),
            SendScintilla(SCI_GETLINEENDPOSITION, static_cast<long>(LastShownLine()))};
}

// The idle layout styles text a few lines at a time: stretches that meet become one.
void SynEdit::AddStretch(std::vector<std::pair<long, long>>& stretches, long from, long to) {
    if (from >= to) return;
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
