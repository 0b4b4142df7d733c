/*
 * Turns a snapshot of the editor into printed pages. SetSynEdit copies the text, font, looks and
 * visited URIs into a shared PrintSource. Layout builds a PrintLayout from that source, the
 * settings and the printer's paper. Print and the preview then ask the layout to paint pages one
 * at a time. A PrintLayout scales the font to printer pixels, measures the margins and the
 * line-number gutter, and leaves row breaking to printing::PageLayout with a width measure built
 * from Qt font metrics. PaintRow splits each row into styled pieces and draws them through
 * PrintableText.
 */
#include "printing/windows/SynEditPrint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"
#include "printing/logic/PreviewRules.h"
#include "printing/logic/RowUris.h"

namespace {

// The message of the std::runtime_error that Print throws for every printer failure.
const char kCannotPrint[] = "プリンタに出力できません。";

// Converts millimetres to printer pixels at resolution dots per inch; e.g. 10 mm at 600 dpi gives
// 236.2 pixels.
double PixelsOfMm(double mm, int resolution) { return mm * resolution / 25.4; }

// Takes only the colours and the three flags; the font comes separately through PrintFontOf.
PrintSource::Style StyleOf(const SynEdit::Look& look) {
    return {look.fore, look.back, look.bold, look.italic, look.underline};
}

// The print font is the editor's, with the installed Japanese faces its settings chose in
// place of Windows face names (MemoFont).
QFont PrintFontOf(const SynEdit& editor) { return editor.TextLook().font; }

// Counts the digits of a non-negative count, never fewer than one: 0 and 9 give 1, 1234 gives 4.
int DecimalDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// A page shows no more than this many bytes of one row, whatever its line's length.
std::size_t VisibleBytes(double width, double narrowest) {
    // Divides the width by the narrowest advance (width clamped to zero, advance to at least one
    // pixel), allows eight bytes per such cell and adds 64; e.g. 4000 pixels with a 20-pixel dot
    // gives 200 * 8 + 64 = 1664 bytes.
    return static_cast<std::size_t>(std::max(width, 0.0) / std::max(narrowest, 1.0)) * 8 + 64;
}

}  // namespace

// Decodes to UTF-8 first and returns at once when no 0xF3 byte occurs, since every code point the
// loop below replaces starts with that byte.
QString PrintableText(std::string_view sjis) {
    const std::string utf8 = cp932::decode(sjis);
    if (utf8.find('\xF3') == std::string::npos) return QString::fromStdString(utf8);
    std::string shown;
    shown.reserve(utf8.size());
    // Copies byte by byte. A 0xF3 lead with three bytes after it is read as a four-byte UTF-8
    // sequence (U+C0000 to U+FFFFF) and replaced by its label when cp932::isEscape accepts it.
    // Every other sequence passes unchanged because all its bytes are copied in order.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data() + i);
        if (p[0] == 0xF3 && i + 4 <= utf8.size()) {
            const char32_t cp = (char32_t{p[0]} & 0x07) << 18 | (char32_t{p[1]} & 0x3F) << 12 |
                                (char32_t{p[2]} & 0x3F) << 6 | (char32_t{p[3]} & 0x3F);
            if (cp932::isEscape(cp)) {
                shown += cp932::escapeLabel(cp);
                i += 4;
                continue;
            }
        }
        shown += utf8[i++];
    }
    return QString::fromStdString(shown);
}

// ---- the layout ------------------------------------------------------------------------------

PrintLayout::PrintLayout(std::shared_ptr<const PrintSource> source,
                         const printing::PrintSettings& settings, const QPageLayout& page,
                         int resolution)
    : source_(std::move(source)), settings_(settings), resolution_(std::max(resolution, 1)) {
    // Uses the full paper in pixels and millimetres, so coordinates start at the paper corner; the
    // margins come from the settings.
    pageSize_ = page.fullRectPixels(resolution_).size();
    pageSizeMm_ = page.fullRect(QPageLayout::Millimeter).size();

    font_ = source_->font;
    // A font given only in pixels is taken as 96 per inch (0.75 point per pixel), then rescaled to
    // printer pixels; e.g. 10.5 pt at 600 dpi becomes 87.5, rounded to 88, and never less than 1.
    const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : font_.pixelSize() * 0.75;
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * resolution_ / 72.0))));
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setBold(source_->plain.bold);
    font_.setItalic(source_->plain.italic);
    const QFontMetricsF metrics(font_);
    ascent_ = metrics.ascent();
    // Kept at one pixel or more so the rows-per-page division below never divides by zero.
    lineHeight_ = std::max(metrics.lineSpacing(), 1.0);

    const printing::TMargins& m = settings_.Margins;
    left_ = PixelsOfMm(m.Left, resolution_);
    top_ = PixelsOfMm(m.Top, resolution_);
    if (settings_.LineNumbers) {
        // The gutter fits the widest line number as zeros plus one space; e.g. 1234 lines gives
        // the width of "0000 ".
        const int digits = DecimalDigits(printing::CountLines(source_->text));
        gutterWidth_ = metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                       metrics.horizontalAdvance(QLatin1Char(' '));
    }
    textLeft_ = left_ + gutterWidth_;
    // Can come out negative when the margins and the gutter exceed the paper; PaintPage clamps its
    // clip at zero and rowsPerPage falls to 0.
    textWidth_ = pageSize_.width() - left_ - PixelsOfMm(m.Right, resolution_) - gutterWidth_;
    textHeight_ = pageSize_.height() - top_ - PixelsOfMm(m.Bottom, resolution_);

    printing::LayoutParams params;
    params.width = textWidth_;
    // The number of whole rows that fit the text height, or 0 when the margins leave no height.
    params.rowsPerPage = textHeight_ > 0 ? static_cast<int>(textHeight_ / lineHeight_) : 0;
    params.wrap = settings_.Wrap;
    params.tabWidth = source_->tabWidth;
    pages_ = std::make_unique<printing::PageLayout>(
        source_->text, params,
        [metrics](std::string_view ch) { return metrics.horizontalAdvance(PrintableText(ch)); });
}

PrintLayout::~PrintLayout() = default;

QFont PrintLayout::FontFor(const PrintSource::Style& style) const {
    // Starts from the scaled font_, so the size and hinting carry over and only the style flags
    // change.
    QFont font = font_;
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

void PrintLayout::PaintPage(QPainter& painter, int page) const {
    // The save and restore keep this page's clip, font and pen out of the caller's painter state.
    painter.save();
    // Fills the whole paper white before clipping, so the margins are white too against the
    // preview's dark background.
    painter.fillRect(QRectF(QPointF(0, 0), pageSize_), Qt::white);
    const double areaWidth = textWidth_ + gutterWidth_;
    // IntersectClip keeps any clip the caller already set, such as the preview's page rectangle;
    // the area covers the gutter and the text.
    painter.setClipRect(QRectF(left_, top_, std::max(areaWidth, 0.0), std::max(textHeight_, 0.0)),
                        Qt::IntersectClip);
    double y = top_;
    for (const printing::Row& row : pages_->RowsOfPage(page)) {
        PaintRow(painter, row, y);
        y += lineHeight_;
    }
    painter.restore();
}

void PrintLayout::PaintRow(QPainter& painter, const printing::Row& row, double y) const {
    const double baseline = y + ascent_;
    const QColor black(Qt::black);
    auto colour = [&](const QColor& c) { return settings_.Colors && c.isValid() ? c : black; };
    // Only the first row of a line gets its number, so wrapped continuation rows leave the gutter
    // empty.
    if (settings_.LineNumbers && row.firstOfLine) {
        painter.setFont(font_);
        painter.setPen(colour(source_->plain.fore));
        const QString number = QString::number(row.line);
        const QFontMetricsF metrics(font_);
        // Right-aligns the number so that it ends one space width before the text starts.
        const double x = textLeft_ - metrics.horizontalAdvance(QLatin1Char(' ')) -
                         metrics.horizontalAdvance(number);
        painter.drawText(QPointF(x, baseline), number);
    }
    const QFontMetricsF plainMetrics(font_);
    const printing::Row shown = printing::ClippedRow(
        source_->text, row, VisibleBytes(textWidth_, plainMetrics.horizontalAdvance(QLatin1Char('.'))));
    double x = textLeft_;
    for (const printing::RowPiece& piece :
         printing::StyledRow(source_->text, shown, source_->visited, source_->tabWidth)) {
        const PrintSource::Style& style = piece.style == printing::PieceStyle::Text ? source_->plain
                                          : piece.style == printing::PieceStyle::Uri ? source_->uri
                                                                                     : source_->visitedUri;
        const QFont font = FontFor(style);
        const QString text = PrintableText(piece.bytes);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        // Paints a background only for URI pieces; a plain-text piece never gets its look's back
        // colour.
        if (settings_.Colors && style.back.isValid() && piece.style != printing::PieceStyle::Text)
            painter.fillRect(QRectF(x, y, width, lineHeight_), style.back);
        painter.setFont(font);
        painter.setPen(colour(style.fore));
        painter.drawText(QPointF(x, baseline), text);
        x += width;
        // Stops after the first piece that reaches past the right edge of the text area; that
        // piece is still drawn, but the page clip cuts it off.
        if (x > textLeft_ + textWidth_) break;
    }
}

// ---- the component ---------------------------------------------------------------------------

SynEditPrint::SynEditPrint() : source_(std::make_shared<PrintSource>()) {}

// Reads the text through editor.Text() and hands it to the overload below.
void SynEditPrint::SetSynEdit(const SynEdit& editor) { SetSynEdit(editor, editor.Text()); }

void SynEditPrint::SetSynEdit(const SynEdit& editor, std::string text) {
    // Builds a fresh source and swaps the pointer; layouts made earlier keep the old source
    // through their shared_ptr.
    auto source = std::make_shared<PrintSource>();
    source->text = std::move(text);
    source->font = PrintFontOf(editor);
    source->plain = StyleOf(editor.TextLook());
    source->uri = StyleOf(editor.UriLook(SynEdit::kStyleUri));
    source->visitedUri = StyleOf(editor.UriLook(SynEdit::kStyleVisitedUri));
    source->visited = editor.VisitedUris();
    source->tabWidth = editor.tabWidth();
    source->selectionAvailable = editor.SelAvail();
    source_ = std::move(source);
}

std::unique_ptr<PrintLayout> SynEditPrint::Layout(const QPrinter& printer) const {
    // Makes a new layout on each call; PrintLayout copies Settings, so later changes to Settings
    // reach only later layouts.
    return std::make_unique<PrintLayout>(source_, Settings, printer.pageLayout(),
                                         printer.resolution());
}

void SynEditPrint::Print(QPrinter& printer) const {
    const std::unique_ptr<PrintLayout> layout = Layout(printer);
    const int copies = std::max(1, Settings.Copies);
    // Full-page mode puts the painter's origin at the paper corner, where PrintLayout's
    // coordinates start.
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(printing::JobName(Settings)));
    printer.setCopyCount(1);  // the copies are sent here, each one whole
    QPainter painter;
    const bool started = painter.begin(&printer);
    bool ok = started;
    if (started) {
        // Gives one page number per printed sheet; each sheet after the first needs newPage, and a
        // failure there stops the run.
        const std::vector<int> order = printing::CollatedPageOrder(layout->PageCount(), copies);
        for (std::size_t i = 0; ok && i < order.size(); ++i) {
            if (i > 0) ok = printer.newPage();
            if (ok) layout->PaintPage(painter, order[i]);
        }
        // Calls end() first, so it always runs even after a failed page, and its result joins ok.
        ok = painter.end() && ok;
    }
    // Puts the requested count back on the printer after the run.
    printer.setCopyCount(copies);
    // A failure to begin, to start a page or to end, or a printer left in the Error state, all
    // throw the same exception. A layout error from Layout has already propagated before any
    // painting starts.
    if (!ok || printer.printerState() == QPrinter::Error) throw std::runtime_error(kCannotPrint);
}
