/*
 * Shows one page of a PrintLayout scaled onto the screen. UpdatePreview rebuilds the layout from
 * the shared print component and printer. UpdateScrollBars then sets the bars for the scale mode,
 * and paintEvent places and scales the page from the bar values and PixelsPerMm. The vertical bar
 * holds page numbers in whole-page mode and pixel offsets otherwise. barsStepPages_ records which
 * of the two it holds, and settingBars_ keeps changes made by the code from acting as moves by the
 * user.
 */
#include "printing/windows/SynEditPrintPreview.h"

#include <QCursor>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "printing/windows/SynEditPrint.h"

namespace {

constexpr int kGap = 8;  // screen pixels kept around the page

}  // namespace

SynEditPrintPreview::SynEditPrintPreview(std::shared_ptr<const SynEditPrint> print,
                                         std::shared_ptr<const QPrinter> printer, QWidget* parent)
    : QAbstractScrollArea(parent), print_(std::move(print)), printer_(std::move(printer)) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SynEditPrintPreview::VerticalMoved);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &SynEditPrintPreview::ThumbDragged);
    // Clears the hint when the thumb is let go, so ScrollHint stays empty outside a drag.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        scrollHint_.clear();
        QToolTip::hideText();
    });
}

SynEditPrintPreview::~SynEditPrintPreview() = default;

void SynEditPrintPreview::UpdatePreview() {
    layout_ = print_->Layout(*printer_);  // on an error the pages shown stay
    scale_ = printing::AfterRebuild(scale_);
    // Brings the kept page number into the range of the new layout's page count.
    pageNumber_ = printing::ClampPageNumber(pageNumber_, PageCount());
    UpdateScrollBars();
    viewport()->update();
}

// Reports one page while there is no layout, so the bar range and page clamping still get a valid
// 1..1.
int SynEditPrintPreview::PageCount() const { return layout_ ? layout_->PageCount() : 1; }

void SynEditPrintPreview::FirstPage() { ShowPage(1); }

void SynEditPrintPreview::NextPage() { ShowPage(printing::NextPageNumber(pageNumber_, PageCount())); }

void SynEditPrintPreview::PreviousPage() { ShowPage(printing::PreviousPageNumber(pageNumber_)); }

void SynEditPrintPreview::ShowPage(int page) {
    pageNumber_ = printing::ClampPageNumber(page, PageCount());
    // settingBars_ stops the valueChanged that this setValue emits from calling back into ShowPage
    // through VerticalMoved. Outside whole-page mode the bar goes to the top of the page.
    settingBars_ = true;
    verticalScrollBar()->setValue(scale_.mode == printing::pscWholePage ? pageNumber_ : 0);
    settingBars_ = false;
    viewport()->update();
}

void SynEditPrintPreview::SetScaleMode(printing::TSynPreviewScale mode) {
    scale_ = printing::WithMode(scale_, mode);
    UpdateScrollBars();
    viewport()->update();
}

void SynEditPrintPreview::SetScalePercent(int percent) {
    scale_ = {printing::pscUserScaled, percent};
    UpdateScrollBars();
    viewport()->update();
}

void SynEditPrintPreview::LineScroll(bool up) {
    verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
}

QSizeF SynEditPrintPreview::PaperMm() const {
    return layout_ ? layout_->PageSizeMm()
                   : printer_->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

double SynEditPrintPreview::PixelsPerMm() const {
    // At 96 logical dpi this is 3.78 pixels per mm, so paper 210 mm wide is about 794 pixels at
    // 100 %.
    const double natural = logicalDpiX() / 25.4;  // pixels per mm at 100 %
    const QSizeF page = PaperMm() * natural;
    const QSize view = viewport()->size();
    return natural * printing::ScaleFactor(scale_, page.width(), page.height(), view.width(),
                                           view.height(), kGap);
}

void SynEditPrintPreview::UpdateScrollBars() {
    // Guards against setRange and setValue clamping or changing the value and so firing
    // VerticalMoved.
    settingBars_ = true;
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const QSize view = viewport()->size();
    if (scale_.mode == printing::pscWholePage) {
        vertical->setRange(1, PageCount());
        vertical->setSingleStep(1);
        vertical->setPageStep(1);
        vertical->setValue(pageNumber_);
        horizontal->setRange(0, 0);
        barsStepPages_ = true;
    } else {
        const QSizeF page = PaperMm() * PixelsPerMm();
        // The scroll range is the scaled page plus a gap on each side, minus the view; e.g. a
        // 1123-pixel page in a 600-pixel view gives 0..539, with line steps of 60 and page steps
        // of 600.
        const int height = static_cast<int>(std::ceil(page.height())) + 2 * kGap;
        const int width = static_cast<int>(std::ceil(page.width())) + 2 * kGap;
        vertical->setRange(0, std::max(0, height - view.height()));
        vertical->setSingleStep(std::max(1, view.height() / 10));
        vertical->setPageStep(std::max(1, view.height()));
        if (barsStepPages_) vertical->setValue(0);  // from whole pages: the page's top
        barsStepPages_ = false;
        const bool across = scale_.mode == printing::pscUserScaled;
        // Only user-scaled mode scrolls across; the other modes fit the width, so the horizontal
        // range stays 0.
        horizontal->setRange(0, across ? std::max(0, width - view.width()) : 0);
        horizontal->setSingleStep(std::max(1, view.width() / 10));
        horizontal->setPageStep(std::max(1, view.width()));
    }
    settingBars_ = false;
}

void SynEditPrintPreview::VerticalMoved(int value) {
    if (settingBars_) return;
    // In whole-page mode the bar value is the page number itself.
    if (scale_.mode == printing::pscWholePage)
        ShowPage(value);
    else
        viewport()->update();
}

void SynEditPrintPreview::ThumbDragged(int value) {
    // Shows hints only while the thumb holds page numbers.
    if (scale_.mode != printing::pscWholePage) return;
    scrollHint_ = QString::fromStdString(printing::PageHintText(value));
    QToolTip::showText(QCursor::pos(), scrollHint_, this);
}

void SynEditPrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // Until a layout exists, only the dark background is shown.
    if (!layout_) return;
    const QSize view = viewport()->size();
    const double pixelsPerMm = PixelsPerMm();
    const QSizeF page = PaperMm() * pixelsPerMm;
    // Centres the page when it and both gaps fit the view width; otherwise it starts one gap in
    // and scrolls with the horizontal bar.
    double x = page.width() + 2 * kGap <= view.width() ? (view.width() - page.width()) / 2
                                                         : kGap - horizontalScrollBar()->value();
    double y = kGap;
    // Whole-page mode centres the page vertically but never higher than the gap; the other modes
    // scroll with the vertical bar.
    if (scale_.mode == printing::pscWholePage)
        y = std::max<double>(kGap, (view.height() - page.height()) / 2);
    else
        y -= verticalScrollBar()->value();
    // Draws the shadow first, offset by 3 pixels; PaintPage's white fill then covers all of it
    // except the right and bottom edges.
    painter.fillRect(QRectF(x + 3, y + 3, page.width(), page.height()), palette().color(QPalette::Shadow));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(x, y);
    // Maps printer pixels to screen pixels; e.g. a page 794 screen pixels wide for 4960 printer
    // pixels scales by 0.16.
    const double scale = page.width() / layout_->PageSize().width();
    painter.scale(scale, scale);
    // Keeps drawing inside the paper; PaintPage intersects its margin clip with this one.
    painter.setClipRect(QRectF(QPointF(0, 0), layout_->PageSize()));
    layout_->PaintPage(painter, pageNumber_);
}

void SynEditPrintPreview::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Recomputes the bars on each resize, because their ranges and steps depend on the view size.
    UpdateScrollBars();
}

// paintEvent positions the page from the bar values, so a repaint takes the place of scrolling the
// viewport's pixels.
void SynEditPrintPreview::scrollContentsBy(int, int) { viewport()->update(); }

// The wheel belongs to the main window, which turns it into one line step per event.
void SynEditPrintPreview::wheelEvent(QWheelEvent* e) { e->ignore(); }
