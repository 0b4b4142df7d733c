#include "editing/logic/SelectionCount.h"

#include "editing/logic/ShiftJis.h"
#include "editing/logic/WidthTables.h"

namespace editing {

void SelectionCounter::Feed(std::string_view piece) {
    // Locals keep the loop in registers; this runs over whole selections at idle time.
    long long crlf = crlfPairs_, wide = fullWidthBytes_;
    bool lastWasCr = lastWasCr_, pendingLead = pendingLead_;
    unsigned char lastKana = lastKana_;
    for (const char ch : piece) {
        const auto b = static_cast<unsigned char>(ch);
        crlf += lastWasCr && b == '\n';
        lastWasCr = b == '\r';
        if (pendingLead) {
            pendingLead = false;
            if (b != 0) {  // a two-byte character stays as it is
                wide += 2;
                continue;
            }
            wide += 1;  // the lead byte stands alone before the NUL
        }
        if (sjis::IsLeadByte(b)) {
            pendingLead = true;
            lastKana = 0;
        } else if (sjis::IsHalfWidthKana(b)) {
            if (lastKana != 0 && width::JoinedKana(lastKana, b) != 0) {
                lastKana = 0;  // joined into the katakana already counted
            } else {
                wide += 2;
                lastKana = b;
            }
        } else {
            wide += width::IsPrintableAscii(b) ? 2 : 1;
            lastKana = 0;
        }
    }
    bytes_ += static_cast<long long>(piece.size());
    crlfPairs_ = crlf;
    fullWidthBytes_ = wide;
    lastWasCr_ = lastWasCr;
    pendingLead_ = pendingLead;
    lastKana_ = lastKana;
}

long long SelectionCounter::Count(bool countMultiByte) const {
    if (countMultiByte) return bytes_ - 2 * crlfPairs_;
    const long long wide = fullWidthBytes_ + (pendingLead_ ? 1 : 0);
    return (wide - 2 * crlfPairs_) / 2;
}

long long CountSelection(std::string_view selText, bool countMultiByte) {
    SelectionCounter counter;
    counter.Feed(selText);
    return counter.Count(countMultiByte);
}

std::string SelectionCountText(long long count, bool countMultiByte) {
    return (countMultiByte ? "選択文字数 ： " : "選択文字数 : ") + std::to_string(count);
}

std::string SelectionPanelText(long long selLength, std::string_view selText,
                               bool countMultiByte) {
    if (selLength <= 0) return {};
    return SelectionCountText(CountSelection(selText, countMultiByte), countMultiByte);
}

}  // namespace editing
