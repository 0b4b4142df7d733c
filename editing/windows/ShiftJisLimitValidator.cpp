#include "editing/windows/ShiftJisLimitValidator.h"

#include <QLineEdit>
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

void ShiftJisLimitValidator::Watch(QLineEdit* field) {
    auto remember = [this, field] {
        insertAt_ = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    };
    connect(field, &QLineEdit::cursorPositionChanged, this, remember);
    connect(field, &QLineEdit::selectionChanged, this, remember);
    remember();
}

QValidator::State ShiftJisLimitValidator::validate(QString& input, int& pos) const {
    if (ByteLength(input) <= maxBytes_) {
        accepted_ = input;
        return Acceptable;
    }
    // The edit inserted at insertAt_ and left the cursor after what it inserted; what
    // follows the cursor is the text that followed the edit.
    const int head = insertAt_;
    const int tail = static_cast<int>(input.size()) - pos;
    if (head >= 0 && head <= pos && tail >= 0 && tail <= accepted_.size() - head &&
        QStringView(input).left(head) == QStringView(accepted_).left(head) &&
        QStringView(input).right(tail) == QStringView(accepted_).right(tail))
        return Cut(input, pos, head, tail);
    // An edit the field did not announce (undo, a drop): the longest common ends.
    const int shorter = static_cast<int>(std::min(accepted_.size(), input.size()));
    int h = 0;
    while (h < shorter && accepted_.at(h) == input.at(h)) ++h;
    if (h > 0 && input.at(h - 1).isHighSurrogate()) --h;
    int t = 0;
    while (t < shorter - h &&
           accepted_.at(accepted_.size() - 1 - t) == input.at(input.size() - 1 - t))
        ++t;
    if (t > 0 && input.at(input.size() - t).isLowSurrogate()) --t;
    return Cut(input, pos, h, t);
}

// Keeps the inserted text input[head, size - tail) as far as it fits.
QValidator::State ShiftJisLimitValidator::Cut(QString& input, int& pos, int head, int tail) const {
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
