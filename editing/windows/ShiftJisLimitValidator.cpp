#include "editing/windows/ShiftJisLimitValidator.h"

#include <algorithm>

#include "platform/logic/Cp932.h"

namespace {

// Length in QChars of the code point starting at i (two for a surrogate pair).
int CodePointLength(const QString& s, int i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2
                                                                                        : 1;
}

// The part of inserted that fits into budget bytes, whole characters only.
QString FittingPrefix(const QString& inserted, int budget) {
    int used = 0;
    int i = 0;
    while (i < inserted.size()) {
        const int n = CodePointLength(inserted, i);
        const int bytes = ShiftJisLimitValidator::ByteLength(inserted.mid(i, n));
        if (used + bytes > budget) break;
        used += bytes;
        i += n;
    }
    return inserted.left(i);
}

}  // namespace

ShiftJisLimitValidator::ShiftJisLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

int ShiftJisLimitValidator::ByteLength(const QString& text) {
    return static_cast<int>(cp932::encodeExternal(text.toStdString()).size());
}

QValidator::State ShiftJisLimitValidator::validate(QString& input, int& pos) const {
    if (ByteLength(input) <= maxBytes_) {
        accepted_ = input;
        return Acceptable;
    }
    // The edit replaced the middle of the accepted text: find what it put there.
    const int shorter = static_cast<int>(std::min(accepted_.size(), input.size()));
    int head = 0;
    while (head < shorter && accepted_.at(head) == input.at(head)) ++head;
    if (head > 0 && input.at(head - 1).isHighSurrogate()) --head;
    int tail = 0;
    while (tail < shorter - head &&
           accepted_.at(accepted_.size() - 1 - tail) == input.at(input.size() - 1 - tail))
        ++tail;
    if (tail > 0 && input.at(input.size() - tail).isLowSurrogate()) --tail;

    const QString before = input.left(head);
    const QString after = input.right(tail);
    const int budget = maxBytes_ - ByteLength(before) - ByteLength(after);
    const QString kept = FittingPrefix(input.mid(head, input.size() - head - tail),
                                       std::max(0, budget));
    if (kept.isEmpty() || budget < 0) return Invalid;
    input = before + kept + after;
    pos = static_cast<int>(before.size() + kept.size());
    accepted_ = input;
    return Acceptable;
}
