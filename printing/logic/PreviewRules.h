// The print preview's rules apart from its widgets: scale modes and zoom, page buttons,
// the page counter, and how the page is fitted into the view.
#pragma once

#include <string>
#include <vector>

namespace printing {

enum TSynPreviewScale { pscWholePage = 0, pscPageWidth = 1, pscUserScaled = 2 };

struct PreviewScale {
    TSynPreviewScale mode = pscPageWidth;
    int percent = 100;
};

// "拡大": from the whole page to 100 %, otherwise twice the percentage, at most 400;
// "縮小": half the percentage (rounded down), at least 25. Both end user-scaled.
PreviewScale ZoomIn(PreviewScale scale);
PreviewScale ZoomOut(PreviewScale scale);
// "幅" and "全体": the mode changes, the percentage stays.
PreviewScale WithMode(PreviewScale scale, TSynPreviewScale mode);
// A rebuild keeps a user-scaled percentage and sets it back to 100 in the fitted modes.
PreviewScale AfterRebuild(PreviewScale scale);

bool NextPageEnabled(int pageNumber, int pageCount);
bool PreviousPageEnabled(int pageNumber);
int NextPageNumber(int pageNumber, int pageCount);
int PreviousPageNumber(int pageNumber);
int ClampPageNumber(int pageNumber, int pageCount);

// "ページ ： 2 / 5" (UTF-8).
std::string PageCounterText(int pageNumber, int pageCount);
// The hint beside the scroll bar's thumb while it is dragged in whole-page mode.
std::string PageHintText(int pageNumber);

// How many screen pixels one pixel of the page at 100 % becomes: the page at its natural
// size (100 %) is pageWidth x pageHeight, the view offers viewWidth x viewHeight with
// gap pixels kept free around the page.
double ScaleFactor(PreviewScale scale, double pageWidth, double pageHeight, double viewWidth,
                   double viewHeight, double gap);

// Pages in the order a print run sends them: every page once per copy, copies whole.
std::vector<int> CollatedPageOrder(int pageCount, int copies);

}  // namespace printing
