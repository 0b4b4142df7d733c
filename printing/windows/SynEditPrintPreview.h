// The preview view: one page of the print layout at a time, in one of three scale modes.
//
// Whole page: the page fits the view and the vertical scroll bar steps through the pages,
// one position per page. Page width: the page's width fills the view and the bar scrolls
// down the page. User scaled: the page at a percentage of its paper size on this screen,
// scrolled both ways. A line step of the vertical bar turns the page in whole-page mode
// and scrolls a tenth of the view otherwise.
#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "printing/logic/PreviewRules.h"

class PrintLayout;
class QPrinter;
class SynEditPrint;

class SynEditPrintPreview : public QAbstractScrollArea {
    Q_OBJECT

public:
    SynEditPrintPreview(std::shared_ptr<const SynEditPrint> print,
                        std::shared_ptr<const QPrinter> printer, QWidget* parent = nullptr);
    ~SynEditPrintPreview() override;

    // Lays the pages out afresh for the printer, its paper, the margins, the font and the
    // text. Keeps the mode (and the percentage when user scaled) and the page number as
    // far as the new layout has pages. Throws as the print component does.
    void UpdatePreview();
    void FirstPage();
    void NextPage();
    void PreviousPage();
    int PageCount() const;
    int PageNumber() const { return pageNumber_; }

    printing::TSynPreviewScale ScaleMode() const { return scale_.mode; }
    void SetScaleMode(printing::TSynPreviewScale mode);
    int ScalePercent() const { return scale_.percent; }
    void SetScalePercent(int percent);  // switches to user scaled

    // One vertical line-scroll step, as the wheel sends it.
    void LineScroll(bool up);
    // Screen pixels per millimetre of paper as drawn now.
    double PixelsPerMm() const;
    // The paper of the pages shown, in millimetres, as the printer holds it.
    QSizeF PaperMm() const;
    // The hint last shown beside the dragged thumb (empty when none).
    QString ScrollHint() const { return scrollHint_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void UpdateScrollBars();
    void ShowPage(int page);
    void VerticalMoved(int value);
    void ThumbDragged(int value);

    std::shared_ptr<const SynEditPrint> print_;
    std::shared_ptr<const QPrinter> printer_;
    std::unique_ptr<PrintLayout> layout_;
    printing::PreviewScale scale_;
    int pageNumber_ = 1;
    bool settingBars_ = false;
    bool barsStepPages_ = false;  // the vertical bar holds page numbers
    QString scrollHint_;
};
