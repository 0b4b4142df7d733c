// Zoom, scale modes, page buttons and the counter of the print preview.
#include "printing/logic/PreviewRules.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Each row is one press of zoom in or zoom out from the given scale. The input mode changes the
// result only for zoom in, where whole page goes straight to 100.
TEST(PreviewRules, ZoomTable) {
    const struct {
        PreviewScale before;
        bool in;
        PreviewScale after;
    } cases[] = {
        {{pscWholePage, 100}, true, {pscUserScaled, 100}},  // not twice the fitted size
        {{pscWholePage, 200}, true, {pscUserScaled, 100}},
        {{pscPageWidth, 100}, true, {pscUserScaled, 200}},
        {{pscPageWidth, 200}, true, {pscUserScaled, 400}},
        {{pscUserScaled, 200}, true, {pscUserScaled, 400}},
        {{pscUserScaled, 400}, true, {pscUserScaled, 400}},  // stays at 400
        {{pscUserScaled, 25}, true, {pscUserScaled, 50}},
        {{pscPageWidth, 100}, false, {pscUserScaled, 50}},  // right after entering the preview
        {{pscWholePage, 100}, false, {pscUserScaled, 50}},
        {{pscUserScaled, 50}, false, {pscUserScaled, 25}},
        {{pscUserScaled, 25}, false, {pscUserScaled, 25}},  // stays at 25
        {{pscUserScaled, 400}, false, {pscUserScaled, 200}},
    };
    for (const auto& c : cases) {
        PreviewScale got = c.in ? ZoomIn(c.before) : ZoomOut(c.before);
        // Enums stream as their integer values, so a failure shows mode, percent and direction as
        // numbers.
        EXPECT_EQ(got.mode, c.after.mode) << c.before.mode << " " << c.before.percent << " " << c.in;
        EXPECT_EQ(got.percent, c.after.percent) << c.before.mode << " " << c.before.percent << " " << c.in;
    }
}

// WithMode leaves the percentage untouched, so a later zoom doubles the old user value even in a
// fitted mode. Only AfterRebuild resets the fitted modes to 100.
TEST(PreviewRules, ModesKeepThePercentageUntilARebuild) {
    PreviewScale s{pscUserScaled, 200};
    s = WithMode(s, pscPageWidth);
    EXPECT_EQ(s.mode, pscPageWidth);
    EXPECT_EQ(s.percent, 200);
    EXPECT_EQ(ZoomIn(s).percent, 400);  // "幅" after 200 %, then zoom in: 400 %
    EXPECT_EQ(WithMode(s, pscWholePage).percent, 200);
    EXPECT_EQ(AfterRebuild(s).percent, 100);
    EXPECT_EQ(AfterRebuild(s).mode, pscPageWidth);
    // A user-scaled percentage survives a rebuild whatever its value.
    EXPECT_EQ(AfterRebuild({pscUserScaled, 400}).percent, 400);
    EXPECT_EQ(AfterRebuild({pscWholePage, 50}).percent, 100);
}

// Next is enabled until the page equals the count, and Previous until page 1. The steppers stop at
// the ends instead of wrapping.
TEST(PreviewRules, PageButtons) {
    const struct {
        int page, count;
        bool next, previous;
    } cases[] = {{1, 1, false, false}, {1, 3, true, false}, {2, 3, true, true}, {3, 3, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextPageEnabled(c.page, c.count), c.next) << c.page << "/" << c.count;
        EXPECT_EQ(PreviousPageEnabled(c.page), c.previous) << c.page << "/" << c.count;
    }
    EXPECT_EQ(NextPageNumber(3, 3), 3);
    EXPECT_EQ(NextPageNumber(2, 3), 3);
    EXPECT_EQ(PreviousPageNumber(1), 1);
    EXPECT_EQ(PreviousPageNumber(2), 1);
    EXPECT_EQ(ClampPageNumber(7, 3), 3);
    EXPECT_EQ(ClampPageNumber(0, 3), 1);
    // With no pages, the clamp still returns 1.
    EXPECT_EQ(ClampPageNumber(5, 0), 1);
}

TEST(PreviewRules, Texts) {
    EXPECT_EQ(PageCounterText(2, 5), "ページ ： 2 / 5");
    // Numbers are neither padded nor grouped, whatever their width.
    EXPECT_EQ(PageCounterText(1, 12345), "ページ ： 1 / 12345");
    EXPECT_EQ(PageHintText(7), "Page: 7");
}

TEST(PreviewRules, ScaleFactor) {
    // A 200 x 300 page in a 420 x 320 view with 10 pixels around it.
    EXPECT_DOUBLE_EQ(ScaleFactor({pscWholePage, 100}, 200, 300, 420, 320, 10), 1.0);
    // The width fit is (420 - 2*10) / 200 = 2. The whole-page line above takes the smaller of 2
    // and (320 - 20) / 300 = 1.
    EXPECT_DOUBLE_EQ(ScaleFactor({pscPageWidth, 100}, 200, 300, 420, 320, 10), 2.0);
    EXPECT_DOUBLE_EQ(ScaleFactor({pscUserScaled, 50}, 200, 300, 420, 320, 10), 0.5);
    // Here the width limits instead: (220 - 20) / 200 = 1 against (920 - 20) / 300 = 3.
    EXPECT_DOUBLE_EQ(ScaleFactor({pscWholePage, 100}, 200, 300, 220, 920, 10), 1.0);
    // The space left is below one pixel, so it is floored to 1 and the factor stays positive.
    EXPECT_GT(ScaleFactor({pscWholePage, 100}, 200, 300, 5, 5, 10), 0.0);  // a tiny view
}

TEST(PreviewRules, CopiesPrintWhole) {
    EXPECT_EQ(CollatedPageOrder(3, 2), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(CollatedPageOrder(1, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(CollatedPageOrder(2, 1), (std::vector<int>{1, 2}));
    // With zero copies, the outer loop never runs.
    EXPECT_TRUE(CollatedPageOrder(2, 0).empty());
}

}  // namespace
