/*
 * A scroll area that paints one comparison shared with the dialog. In differences mode it shows
 * rows that are hunk headers, unchanged, removed or added lines, with two number gutters and a
 * sign. In whole mode it shows every line of the backup with one gutter. Rows have a fixed height:
 * the vertical scroll value is the index of the top row, and the horizontal one is in pixels.
 * Painting decodes the CP932 bytes only for rows in sight, and only up to about the visible width.
 * When there are no rows, the note is drawn instead.
 */
#include "app/windows/BackupTextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/windows/BackupHistoryText.h"
#include "platform/logic/Cp932.h"

namespace {

// Background, gutter and sign colours for each row kind, plus the colours for numbers and for
// boxed bytes.
const QColor kHunkBack(0xee, 0xf3, 0xfa), kHunkFore(0x3b, 0x5a, 0x8a);
const QColor kRemovedBack(0xff, 0xee, 0xf0), kRemovedGutter(0xff, 0xdc, 0xe0), kRemovedSign(0xc0, 0x00, 0x00);
const QColor kAddedBack(0xe6, 0xff, 0xed), kAddedGutter(0xcd, 0xff, 0xd8), kAddedSign(0x00, 0x80, 0x00);
const QColor kGutter(0xf3, 0xf4, 0xf6), kNumber(0x88, 0x88, 0x88), kEscape(0x70, 0x70, 0x70);

QString Decoded(std::string_view bytes) { return QString::fromStdString(cp932::decode(bytes)); }

// Turns a zero-based start into one-based line numbers. Start 2 with count 3 gives "3～5 行目", count
// 1 gives "3 行目", and count 0 gives "なし".
QString Lines(std::size_t start, std::size_t count) {
    if (count == 0) return BackupHistoryText::kNoLines;
    if (count == 1) return BackupHistoryText::kLineAt.arg(start + 1);
    return BackupHistoryText::kLineRange.arg(start + 1).arg(start + count);
}

// The bytes of whole characters from the start of a line up to about `limit`.
std::string_view Prefix(std::string_view line, std::size_t limit) {
    std::size_t at = 0;
    while (at < line.size() && at < limit) {
        // A lead byte followed by a valid trail byte counts as two bytes, so a character is never
        // split. A lead byte at the end, or before an invalid byte, counts as one. With limit 3
        // and two double-byte characters, the steps are 0, 2, 4, and all 4 bytes are returned.
        const bool pair = cp932::isLeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() &&
                          cp932::canTrail(static_cast<unsigned char>(line[at + 1]));
        at += pair ? 2 : 1;
    }
    return line.substr(0, at);
}

}  // namespace

// Strong focus lets the arrow keys reach keyPressEvent. paintEvent fills the whole viewport
// itself, so there is no automatic background fill.
BackupTextView::BackupTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
}

void BackupTextView::SetTextFont(const QFont& font) {
    font_ = font;
    UpdateScrollBars();
    viewport()->update();
}

// Zero or a negative number of columns becomes 1.
void BackupTextView::SetTabWidth(int columns) { tabWidth_ = std::max(1, columns); }

void BackupTextView::Show(std::shared_ptr<const BackupComparer::Shown> shown, Mode mode) {
    // Scrolling returns to the top only when a different comparison or mode is shown; showing the
    // same one again keeps the position.
    const bool same = shown == shown_ && mode == mode_;
    shown_ = std::move(shown);
    mode_ = mode;
    if (!same) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    UpdateScrollBars();
    viewport()->update();
}

void BackupTextView::SetNote(const QString& note) {
    note_ = note;
    viewport()->update();
}

// Without a comparison there are no rows, so paintEvent draws the note.
int BackupTextView::RowCount() const {
    if (!shown_ || !shown_->backup) return 0;
    return static_cast<int>(mode_ == Mode::Whole ? shown_->backup->lines.size() : shown_->rows.size());
}

int BackupTextView::TopRow() const { return verticalScrollBar()->value(); }

QString BackupTextView::HunkText(const linediff::Hunk& hunk) const {
    return QString::fromStdString(linediff::HunkHeader(hunk)) + QStringLiteral("　") +
           BackupHistoryText::kHunkLines.arg(Lines(hunk.oldStart, hunk.oldCount), Lines(hunk.newStart, hunk.newCount));
}

// In whole mode, row n shows backup line n, numbered n+1. For a hunk row, the oldLine field holds
// the hunk's index. Added lines come from the memo, while removed and unchanged lines come from
// the backup.
BackupTextView::RowLook BackupTextView::LookOf(int row) const {
    RowLook look{linediff::RowKind::Same, mode_ == Mode::Whole, {}, {}, QLatin1Char(' '), {}, {}};
    const auto at = static_cast<std::size_t>(row);
    if (look.whole) {
        look.oldNumber = QString::number(row + 1);
        look.bytes = shown_->backup->lines[at];
        return look;
    }
    const linediff::Row& r = shown_->rows[at];
    look.kind = r.kind;
    switch (r.kind) {
        case linediff::RowKind::Hunk:
            look.header = HunkText(shown_->hunks[r.oldLine]);
            break;
        case linediff::RowKind::Same:
            look.oldNumber = QString::number(r.oldLine + 1);
            look.newNumber = QString::number(r.newLine + 1);
            look.bytes = shown_->backup->lines[r.oldLine];
            break;
        case linediff::RowKind::Removed:
            look.oldNumber = QString::number(r.oldLine + 1);
            look.sign = QLatin1Char('-');
            look.bytes = shown_->backup->lines[r.oldLine];
            break;
        case linediff::RowKind::Added:
            look.newNumber = QString::number(r.newLine + 1);
            look.sign = QLatin1Char('+');
            look.bytes = shown_->current->lines[r.newLine];
            break;
    }
    return look;
}

// Rows out of range give an empty string. The sign is put in front only in differences mode.
QString BackupTextView::RowText(int row) const {
    if (row < 0 || row >= RowCount()) return {};
    const RowLook look = LookOf(row);
    if (look.kind == linediff::RowKind::Hunk) return look.header;
    return (look.whole ? QString() : QString(look.sign)) + Decoded(look.bytes);
}

// Two extra pixels per row leave one pixel above the text, matching the baseline at y+1+ascent in
// paintEvent.
int BackupTextView::RowHeight() const { return QFontMetrics(font_).lineSpacing() + 2; }

// Wide enough for the digits of the larger line count plus 10 pixels. With 12345 lines, that is
// the width of "00000" plus 10.
int BackupTextView::NumberWidth() const {
    std::size_t most = 1;
    if (shown_ && shown_->backup) most = std::max(shown_->backup->lines.size(), shown_->current->lines.size());
    const QFontMetrics fm(font_);
    return fm.horizontalAdvance(QString(QString::number(most).size(), QLatin1Char('0'))) + 10;
}

// Whole mode needs one gutter plus 6 pixels. Differences mode needs two gutters, the width of a
// sign and 12 pixels.
int BackupTextView::TextLeft() const {
    const QFontMetrics fm(font_);
    const int numbers = NumberWidth() * (mode_ == Mode::Whole ? 1 : 2);
    return numbers + (mode_ == Mode::Whole ? 6 : fm.horizontalAdvance(QLatin1Char('+')) + 12);
}

// With 100 rows and 20 in sight, the vertical range is 0 to 80. The width is the longest line's
// byte count times the advance of '0', capped at 1<<28 to keep it within an int. The horizontal
// range covers that width plus 20 pixels, minus the room beside the gutters.
void BackupTextView::UpdateScrollBars() {
    const int rows = RowCount();
    const int inSight = std::max(1, viewport()->height() / RowHeight());
    verticalScrollBar()->setRange(0, std::max(0, rows - inSight));
    verticalScrollBar()->setPageStep(inSight);
    int widest = 0;
    if (rows > 0) {
        const std::size_t longest = std::max(shown_->backup->longestLine, shown_->current->longestLine);
        // A byte is about half a full-width character: the font's half-width advance.
        widest = static_cast<int>(std::min<std::size_t>(longest * static_cast<std::size_t>(
                                                            QFontMetrics(font_).horizontalAdvance(QLatin1Char('0'))),
                                                        1 << 28));
    }
    const int room = viewport()->width() - TextLeft();
    horizontalScrollBar()->setRange(0, std::max(0, widest + 20 - room));
    horizontalScrollBar()->setPageStep(std::max(1, room));
}

// The number of rows in sight and the room beside the gutters both depend on the viewport's size.
void BackupTextView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

// Keys not listed here go to the scroll area's own handling.
void BackupTextView::keyPressEvent(QKeyEvent* e) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    switch (e->key()) {
        case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_Home: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case Qt::Key_End: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
        case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        default: QAbstractScrollArea::keyPressEvent(e); return;
    }
}

void BackupTextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font_);
    const QRect area = viewport()->rect();
    p.fillRect(area, palette().base());
    const int rows = RowCount();
    if (rows == 0) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note_);
        return;
    }
    const QFontMetrics fm(font_);
    const int height = RowHeight();
    const int numberWidth = NumberWidth();
    const int textLeft = TextLeft();
    const int shift = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // Rows are drawn from the top row until the rows or the viewport's height run out.
    for (int row = top, y = 0; row < rows && y < area.height(); ++row, y += height) {
        const RowLook look = LookOf(row);
        const int baseline = y + 1 + fm.ascent();
        QColor back = palette().color(QPalette::Base), gutter = kGutter, sign = palette().color(QPalette::Text);
        if (look.kind == linediff::RowKind::Removed) back = kRemovedBack, gutter = kRemovedGutter, sign = kRemovedSign;
        if (look.kind == linediff::RowKind::Added) back = kAddedBack, gutter = kAddedGutter, sign = kAddedSign;
        // Hunk headers span the full width, with no gutter, and are not shifted horizontally.
        if (look.kind == linediff::RowKind::Hunk) {
            p.fillRect(QRect(0, y, area.width(), height), kHunkBack);
            p.setPen(kHunkFore);
            p.drawText(6, baseline, look.header);
            continue;
        }
        p.fillRect(QRect(0, y, area.width(), height), back);
        const int numbersWidth = numberWidth * (look.whole ? 1 : 2);
        p.fillRect(QRect(0, y, numbersWidth, height), gutter);
        p.setPen(kNumber);
        p.drawText(QRect(0, y, numberWidth - 5, height), Qt::AlignRight | Qt::AlignVCenter, look.oldNumber);
        if (!look.whole)
            p.drawText(QRect(numberWidth, y, numberWidth - 5, height), Qt::AlignRight | Qt::AlignVCenter, look.newNumber);
        // The clip keeps the shifted sign and text from painting over the number gutters.
        p.setClipRect(QRect(numbersWidth, y, area.width() - numbersWidth, height));
        if (!look.whole) {
            p.setPen(sign);
            p.drawText(numbersWidth + 4 - shift, baseline, QString(look.sign));
        }
        p.setPen(palette().color(QPalette::Text));
        // Only what can be in sight is drawn: a long line costs no more than the width.
        DrawBytes(p, textLeft - shift, baseline,
                  Prefix(look.bytes, static_cast<std::size_t>(shift + area.width())));
        p.setClipping(false);
    }
}

// The bytes between tabs are decoded one run at a time. A tab moves x to the next multiple of
// tabStop, counted from origin. With tabStop 32 and the text 40 pixels past origin, x lands at
// origin plus 64. Because origin includes the scroll shift, the tab stops move with the text.
void BackupTextView::DrawBytes(QPainter& p, int x, int baseline, std::string_view bytes) const {
    const QFontMetrics fm(font_);
    const int origin = x;
    const int tabStop = std::max(1, tabWidth_ * fm.horizontalAdvance(QLatin1Char(' ')));
    const QColor text = p.pen().color();
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = bytes.find('\t', from);
        const std::string utf8 = cp932::decode(bytes.substr(from, tab == std::string_view::npos ? tab : tab - from));
        QString run;
        auto flush = [&] {
            p.drawText(x, baseline, run);
            x += fm.horizontalAdvance(run);
            run.clear();
        };
        for (char32_t c : QString::fromStdString(utf8).toUcs4()) {
            if (!cp932::isEscape(c)) {
                run += QString::fromUcs4(&c, 1);
                continue;
            }
            // A byte with no character of its own, shown as the editor shows it: boxed.
            flush();
            const QString label = QString::fromStdString(cp932::escapeLabel(c));
            // The box is 4 pixels wider than its label, and x moves past the whole box.
            const int width = fm.horizontalAdvance(label) + 4;
            p.setPen(kEscape);
            p.drawRect(x + 1, baseline - fm.ascent() + 1, width - 2, fm.height() - 2);
            p.drawText(x + 2, baseline, label);
            p.setPen(text);
            x += width;
        }
        flush();
        if (tab == std::string_view::npos) return;
        x = origin + ((x - origin) / tabStop + 1) * tabStop;
        from = tab + 1;
    }
}
