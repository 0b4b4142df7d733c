// The preview view: scale modes, paging, the scroll bar and the wheel.
#include "printing/windows/SynEditPrintPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"
#include "printing/windows/SynEditPrint.h"

using namespace printing;

namespace {

// Each test gets an editor in a 10-point black font, an A4 PDF printer at high resolution, and a
// 600 by 500 preview that holds the print object and the printer through shared pointers.
class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() {
        SynEdit::Look look;
        look.font = QFont(QStringLiteral("IPAGothic"));
        look.font.setPointSize(10);
        look.fore = Qt::black;
        editor.SetTextLook(look);
        // Full page makes the page the whole sheet, so the tests can take it as 210 by 297 mm.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setFullPage(true);
        view.resize(600, 500);
    }

    void Load(int lines) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\r\n";
        editor.SetText(text);
        print->SetSynEdit(editor);
        view.UpdatePreview();
        view.FirstPage();
    }
    // At 96 DPI this is about 3.78 pixels per millimetre.
    double Natural() const { return view.logicalDpiX() / 25.4; }  // pixels per mm at 100 %

    SynEdit editor;
    std::shared_ptr<SynEditPrint> print = std::make_shared<SynEditPrint>();
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Declared after print and printer because members are built in declaration order and the view
    // is constructed from both.
    SynEditPrintPreview view{print, printer};
};

TEST_F(PreviewTest, StartsInPageWidthAt100) {
    EXPECT_EQ(view.ScaleMode(), pscPageWidth);
    EXPECT_EQ(view.ScalePercent(), 100);
    Load(0);
    EXPECT_EQ(view.PageCount(), 1);  // an empty memo is one blank page
    EXPECT_EQ(view.PageNumber(), 1);
}

TEST_F(PreviewTest, ScaleModesFitThePage) {
    Load(10);
    const struct {
        TSynPreviewScale mode;
        int percent;
    } cases[] = {{pscWholePage, 100}, {pscPageWidth, 100}, {pscUserScaled, 100},
                 {pscUserScaled, 25},  {pscUserScaled, 400}};
    // The user-scaled cases set a percentage instead of a mode.
    for (const auto& c : cases) {
        if (c.mode == pscUserScaled)
            view.SetScalePercent(c.percent);
        else
            view.SetScaleMode(c.mode);
        const QSize shownArea = view.viewport()->size();
        // The A4 page's width and height in view pixels at the scale now in use.
        const double width = 210 * view.PixelsPerMm(), height = 297 * view.PixelsPerMm();
        switch (c.mode) {
            case pscWholePage:  // all of the page, touching the view's edges on one side
                EXPECT_LE(height, shownArea.height());
                EXPECT_LE(width, shownArea.width());
                // In whole-page mode the page fills the view, less 16 pixels, in at least one
                // direction.
                EXPECT_TRUE(std::abs(height - (shownArea.height() - 16)) < 1 ||
                            std::abs(width - (shownArea.width() - 16)) < 1);
                // In whole-page mode the vertical bar counts pages, not pixels.
                EXPECT_EQ(view.verticalScrollBar()->maximum(), view.PageCount());
                break;
            case pscPageWidth:
                EXPECT_NEAR(width, shownArea.width() - 16, 1);
                EXPECT_GT(view.verticalScrollBar()->maximum(), 0);  // scrolls down the page
                EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
                break;
            case pscUserScaled:
                // The tight bound means the scale is exactly the natural size times percent / 100.
                EXPECT_NEAR(view.PixelsPerMm(), Natural() * c.percent / 100, 1e-9);
                // At 400 % and 96 DPI the page is about 3175 pixels wide, so a horizontal bar must
                // appear; at 25 % it is about 198 pixels and none may.
                EXPECT_EQ(view.horizontalScrollBar()->maximum() > 0, width + 16 > shownArea.width());
                break;
        }
    }
}

TEST_F(PreviewTest, PagingStaysWithinThePages) {
    // 200 lines at some fifty rows a page make at least three pages.
    Load(200);
    const int pages = view.PageCount();
    ASSERT_GE(pages, 3);
    view.PreviousPage();
    EXPECT_EQ(view.PageNumber(), 1);
    for (int i = 0; i < pages + 3; ++i) view.NextPage();
    EXPECT_EQ(view.PageNumber(), pages);
    view.FirstPage();
    EXPECT_EQ(view.PageNumber(), 1);
}

TEST_F(PreviewTest, ARebuildKeepsThePageAndTheUserScale) {
    Load(200);
    view.NextPage();
    view.SetScalePercent(200);
    view.UpdatePreview();
    EXPECT_EQ(view.PageNumber(), 2);
    EXPECT_EQ(view.ScalePercent(), 200);
    // A shorter text keeps the page number within the new page count.
    view.NextPage();
    editor.SetText("one line\r\n");
    print->SetSynEdit(editor);
    view.UpdatePreview();
    EXPECT_EQ(view.PageNumber(), 1);
    // In the fitted modes the percentage is 100 again after a rebuild.
    view.SetScaleMode(pscWholePage);
    EXPECT_EQ(view.ScalePercent(), 200);
    // Choosing the fitted mode keeps 200 until the preview is rebuilt.
    view.UpdatePreview();
    EXPECT_EQ(view.ScalePercent(), 100);
}

TEST_F(PreviewTest, LineStepsTurnPagesOnlyInWholePageMode) {
    Load(200);
    const int pages = view.PageCount();
    view.SetScaleMode(pscWholePage);
    // In whole-page mode a line step moves a whole page, stopping at the first and the last.
    view.LineScroll(false);
    EXPECT_EQ(view.PageNumber(), 2);
    view.LineScroll(true);
    view.LineScroll(true);
    EXPECT_EQ(view.PageNumber(), 1);  // not before the first
    for (int i = 0; i < pages + 2; ++i) view.LineScroll(false);
    EXPECT_EQ(view.PageNumber(), pages);  // nor past the last

    view.FirstPage();
    view.SetScaleMode(pscPageWidth);
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    view.LineScroll(false);
    // In page-width mode a line step scrolls by a tenth of the viewport height, e.g. 48 pixels for
    // a viewport 480 high.
    EXPECT_EQ(bar->value(), view.viewport()->height() / 10);  // a tenth of the view
    EXPECT_EQ(view.PageNumber(), 1);
}

TEST_F(PreviewTest, TheWheelIsLeftToTheWindow) {
    Load(200);
    view.SetScaleMode(pscWholePage);
    // An angle delta of -360 is three notches down at 120 units each; the view must leave it
    // unaccepted and stay on page 1.
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(view.PageNumber(), 1);
}

TEST_F(PreviewTest, DraggingTheThumbInWholePageModeShowsThePage) {
    Load(200);
    view.SetScaleMode(pscWholePage);
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), view.PageCount());
    // While the thumb is held in whole-page mode its position is the page number: the page follows
    // and a hint names it. The hint clears on release.
    bar->setSliderDown(true);
    bar->setSliderPosition(3);
    EXPECT_EQ(view.ScrollHint(), QStringLiteral("Page: 3"));
    EXPECT_EQ(view.PageNumber(), 3);
    bar->setSliderDown(false);
    EXPECT_TRUE(view.ScrollHint().isEmpty());
    // Not in the other modes.
    view.SetScaleMode(pscPageWidth);
    bar->setSliderDown(true);
    bar->setSliderPosition(5);
    EXPECT_TRUE(view.ScrollHint().isEmpty());
    bar->setSliderDown(false);
}

TEST_F(PreviewTest, DrawsThePageWhite) {
    Load(3);
    view.SetScaleMode(pscWholePage);
    view.show();
    // The middle pixel lies on the page and must be white; pixel (1, 1) lies in the area around
    // it.
    const QImage shot = view.viewport()->grab().toImage();
    const QPoint middle(shot.width() / 2, shot.height() / 2);
    EXPECT_EQ(shot.pixelColor(middle), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(1, 1), QColor(Qt::white));  // the area around the page
    view.hide();
}

}  // namespace
