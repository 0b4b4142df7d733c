/*
 * These are pure value functions behind the preview's controls, and none of them keeps state;
 * callers hold the scale and the page. Zoom and mode changes map one PreviewScale to the next. The
 * page helpers step and clamp a 1-based number against the page count. ScaleFactor turns a scale
 * into screen pixels per page pixel.
 */
#include "printing/logic/PreviewRules.h"

#include <algorithm>

namespace printing {

PreviewScale ZoomIn(PreviewScale scale) {
    // Whole-page zoom restarts at 100 rather than doubling the fitted size. Otherwise 300 would
    // double to 600 and be cut to 400.
    const int percent = scale.mode == pscWholePage ? 100 : std::min(scale.percent * 2, 400);
    return {pscUserScaled, percent};
}

PreviewScale ZoomOut(PreviewScale scale) { return {pscUserScaled, std::max(scale.percent / 2, 25)}; }

PreviewScale WithMode(PreviewScale scale, TSynPreviewScale mode) { return {mode, scale.percent}; }

PreviewScale AfterRebuild(PreviewScale scale) {
    return scale.mode == pscUserScaled ? scale : PreviewScale{scale.mode, 100};
}

bool NextPageEnabled(int pageNumber, int pageCount) { return pageCount != pageNumber; }

bool PreviousPageEnabled(int pageNumber) { return pageNumber != 1; }

int NextPageNumber(int pageNumber, int pageCount) { return std::min(pageNumber + 1, pageCount); }

int PreviousPageNumber(int pageNumber) { return std::max(pageNumber - 1, 1); }

int ClampPageNumber(int pageNumber, int pageCount) {
    // The upper bound is raised to 1 so that a count of 0 gives page 1 instead of an inverted
    // clamp range.
    return std::clamp(pageNumber, 1, std::max(pageCount, 1));
}

std::string PageCounterText(int pageNumber, int pageCount) {
    return "ページ ： " + std::to_string(pageNumber) + " / " + std::to_string(pageCount);
}

std::string PageHintText(int pageNumber) { return "Page: " + std::to_string(pageNumber); }

double ScaleFactor(PreviewScale scale, double pageWidth, double pageHeight, double viewWidth,
                   double viewHeight, double gap) {
    if (pageWidth <= 0 || pageHeight <= 0) return 1.0;
    // This is the width left after a gap on each side, floored at one pixel so a tiny view still
    // gives a positive factor. For example, 420 wide with a gap of 10 over a 200-wide page gives
    // 2.0.
    const double byWidth = std::max(viewWidth - 2 * gap, 1.0) / pageWidth;
    switch (scale.mode) {
        case pscWholePage:
            return std::min(byWidth, std::max(viewHeight - 2 * gap, 1.0) / pageHeight);
        case pscPageWidth: return byWidth;
        case pscUserScaled: break;
    }
    return scale.percent / 100.0;
}

std::vector<int> CollatedPageOrder(int pageCount, int copies) {
    std::vector<int> order;
    for (int copy = 0; copy < copies; ++copy)
        for (int page = 1; page <= pageCount; ++page) order.push_back(page);
    return order;
}

}  // namespace printing
