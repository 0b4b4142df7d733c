// The print preview inside the main window: the two views, the toolbar, paging, zoom,
// the page setup and the wheel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "app/tests/windows/FormTestSupport.h"
#include "printing/tests/windows/PrintTestSupport.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"
#include "printing/windows/Unit6.h"

using namespace formtest;
using namespace printing;
using printtest::FakePrintDialogs;

namespace {

// The whole text replaced by an edit, as typing or pasting would.
void ReplaceText(TForm1& form, const std::string& sjis) {
    form.SynEdit1->SelectAllText();
    form.SynEdit1->SetSelTextExternal(sjis);
}

std::string JapaneseLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += Sjis("第") + std::to_string(i) + Sjis("行　吾輩は猫である。") + "\r\n";
    return text;
}

class Form1PreviewTest : public ::testing::Test {
protected:
    void StartWith(const std::string& memo) {
        filetest::Spit(folder.Memo(), memo);
        form = Start(folder);
        form->resize(800, 700);
    }
    SynEditPrintPreview& View() { return *form->SynEditPrintPreview1; }
    QString Counter() {
        form->PrintPreviewStatusUpdate();
        return form->StatusBar2Panels[0]->text();
    }
    void Idle() {
        form->NextPageUpdate();
        form->PreviewPageUpdate();
        form->PrintPreviewStatusUpdate();
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    FakePrintDialogs printDialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1PreviewTest, EnteringAndClosingSwitchTheViews) {
    StartWith(JapaneseLines(120));
    form->show();
    ASSERT_FALSE(form->PreviewShown());
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(form->StatusBar2->isHidden());

    form->PrintPreview->trigger();
    EXPECT_TRUE(form->PreviewShown());
    EXPECT_TRUE(form->menuBar()->isHidden());
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_TRUE(form->statusBar()->isHidden());
    EXPECT_FALSE(form->StatusBar2->isHidden());
    EXPECT_EQ(form->Panel2->height(), 57);
    RunIdle();  // the counter follows at an idle moment
    EXPECT_EQ(form->StatusBar2Panels[0]->text(),
              QStringLiteral("ページ ： 1 / %1").arg(View().PageCount()));
    EXPECT_GE(View().PageCount(), 2);
    EXPECT_TRUE(form->StatusBar2Panels[1]->text().isEmpty());
    // The preview shows the caption's memo: the layout took the window's caption.
    EXPECT_EQ(form->SynEditPrint1->Settings.DocTitle, form->windowTitle().toStdString());

    form->PreviewClose->trigger();
    EXPECT_FALSE(form->PreviewShown());
    EXPECT_FALSE(form->menuBar()->isHidden());
    EXPECT_FALSE(form->Panel1->isHidden());
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(form->Panel3->isHidden());
    EXPECT_FALSE(form->statusBar()->isHidden());
    EXPECT_TRUE(form->StatusBar2->isHidden());
    // Not shown: the counter is left alone.
    const QString before = form->StatusBar2Panels[0]->text();
    form->NextPage->trigger();
    form->PrintPreviewStatusUpdate();
    EXPECT_EQ(form->StatusBar2Panels[0]->text(), before);
}

TEST_F(Form1PreviewTest, ToolbarButtonsAtTheirPlaces) {
    StartWith("");
    const struct {
        const char* caption;
        QAction* TForm1::*command;
        QRect geometry;
    } cases[] = {
        {"印刷(&P)", &TForm1::Print, {4, 8, 80, 20}},
        {"プリンタ設定(&T)", &TForm1::PrinterSetting, {92, 8, 90, 21}},
        {"次頁(&N)", &TForm1::NextPage, {192, 8, 60, 20}},
        {"拡大(&I)", &TForm1::ZoomIn, {260, 8, 60, 20}},
        {"幅(&R)", &TForm1::Range, {328, 8, 60, 20}},
        {"閉じる(&C)", &TForm1::PreviewClose, {396, 8, 80, 20}},
        {"ページ設定(&S)", &TForm1::PageSetting, {92, 32, 90, 21}},
        {"前頁(&V)", &TForm1::PreviewPage, {192, 32, 60, 20}},
        {"縮小(&O)", &TForm1::ZoomOut, {260, 32, 60, 20}},
        {"全体(&W)", &TForm1::Whole, {328, 32, 60, 20}},
    };
    const auto buttons = form->Panel2->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 10);
    for (const auto& c : cases) {
        QPushButton* button = nullptr;
        for (QPushButton* b : buttons)
            if (b->text() == QString::fromUtf8(c.caption)) button = b;
        ASSERT_NE(button, nullptr) << c.caption;
        EXPECT_EQ(button->geometry(), c.geometry) << c.caption;
        EXPECT_EQ(button->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(button->font().pixelSize(), 12);
        // A button follows its command's state and triggers it.
        QAction* command = form.get()->*c.command;
        command->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << c.caption;
        command->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << c.caption;
    }
    // The commands' own captions; the previous-page command differs from its button.
    EXPECT_EQ(form->PreviewPage->text(), QStringLiteral("前ページ(&V)"));
    EXPECT_EQ(form->NextPage->text(), QStringLiteral("次頁(&N)"));
    EXPECT_EQ(form->PageSetting->text(), QStringLiteral("ページ設定(&S)"));
    for (QAction* a : {form->Print, form->PrintPreview, form->PrinterSetting, form->PageSetting})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(Form1PreviewTest, PageButtonsFollowThePage) {
    StartWith("");
    form->PrintPreview->trigger();
    Idle();
    EXPECT_EQ(Counter(), QStringLiteral("ページ ： 1 / 1"));  // an empty memo: one blank page
    EXPECT_FALSE(form->NextPage->isEnabled());
    EXPECT_FALSE(form->PreviewPage->isEnabled());

    ReplaceText(*form, JapaneseLines(200));
    form->PrintPreview->trigger();
    const int last = View().PageCount();
    ASSERT_GE(last, 3);
    const struct {
        QAction* TForm1::*step;
        int times;  // -1: until the last page
        int page;
        bool next, previous;
    } steps[] = {
        {nullptr, 0, 1, true, false},
        {&TForm1::NextPage, 1, 2, true, true},
        {&TForm1::NextPage, -1, last, false, true},
        {&TForm1::NextPage, 1, last, false, true},
        {&TForm1::PreviewPage, 1, last - 1, true, true},
        {&TForm1::PreviewPage, last, 1, true, false},
    };
    for (const auto& s : steps) {
        const int times = s.times < 0 ? last : s.times;
        for (int i = 0; i < times; ++i) (form.get()->*s.step)->trigger();
        Idle();
        EXPECT_EQ(View().PageNumber(), s.page);
        EXPECT_EQ(form->NextPage->isEnabled(), s.next) << "page " << s.page;
        EXPECT_EQ(form->PreviewPage->isEnabled(), s.previous) << "page " << s.page;
        EXPECT_EQ(Counter(), QStringLiteral("ページ ： %1 / %2").arg(s.page).arg(last));
    }
}

TEST_F(Form1PreviewTest, ZoomAndScaleCommands) {
    StartWith(JapaneseLines(10));
    form->PrintPreview->trigger();
    const struct {
        QAction* TForm1::*command;
        TSynPreviewScale mode;
        int percent;
    } steps[] = {
        {nullptr, pscPageWidth, 100},
        {&TForm1::ZoomOut, pscUserScaled, 50},  // right after entering: 50 %
        {&TForm1::Whole, pscWholePage, 50},
        {&TForm1::ZoomIn, pscUserScaled, 100},  // from the whole page: 100 %
        {&TForm1::ZoomIn, pscUserScaled, 200},
        {&TForm1::Range, pscPageWidth, 200},
        {&TForm1::ZoomIn, pscUserScaled, 400},
        {&TForm1::ZoomIn, pscUserScaled, 400},
        {&TForm1::ZoomOut, pscUserScaled, 200},
        {&TForm1::ZoomOut, pscUserScaled, 100},
        {&TForm1::ZoomOut, pscUserScaled, 50},
        {&TForm1::ZoomOut, pscUserScaled, 25},
        {&TForm1::ZoomOut, pscUserScaled, 25},
        {&TForm1::Whole, pscWholePage, 25},
    };
    int n = 0;
    for (const auto& s : steps) {
        if (s.command) (form.get()->*s.command)->trigger();
        EXPECT_EQ(View().ScaleMode(), s.mode) << "step " << n;
        EXPECT_EQ(View().ScalePercent(), s.percent) << "step " << n;
        ++n;
    }
    // Scale and percentage last for the run: closed and opened again, the preview keeps
    // the mode; the fitted modes come back at 100 %.
    form->PreviewClose->trigger();
    form->PrintPreview->trigger();
    EXPECT_EQ(View().ScaleMode(), pscWholePage);
    EXPECT_EQ(View().ScalePercent(), 100);
}

TEST_F(Form1PreviewTest, RestartingReadsTheTextAgainAndReturnsToPageOne) {
    StartWith(JapaneseLines(120));
    form->PrintPreview->trigger();
    const int pages = View().PageCount();
    form->NextPage->trigger();
    form->ZoomIn->trigger();
    ReplaceText(*form, JapaneseLines(400));  // the hidden editor changes
    EXPECT_EQ(View().PageCount(), pages);         // the preview is not rebuilt by it
    form->PrintPreview->trigger();
    EXPECT_GT(View().PageCount(), pages);
    EXPECT_EQ(View().PageNumber(), 1);
    EXPECT_EQ(View().ScaleMode(), pscUserScaled);
    EXPECT_EQ(View().ScalePercent(), 200);
    EXPECT_TRUE(form->PreviewShown());
}

TEST_F(Form1PreviewTest, ShortcutsStayWithTheWindowInThePreview) {
    StartWith(JapaneseLines(120));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 5000));
    form->PrintPreview->trigger();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);  // select all, in the hidden editor
    EXPECT_EQ(form->SynEdit1->SelLength(), form->SynEdit1->TextLength());
    form->NextPage->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(View().PageNumber(), 1);  // restarted
    printDialogs.confirmPrint = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the default button prints
    EXPECT_EQ(printDialogs.printShown, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the cancel button
    EXPECT_FALSE(form->PreviewShown());
    EXPECT_EQ(QApplication::focusWidget(), form->SynEdit1);
}

TEST_F(Form1PreviewTest, WheelStepsOnePagePerEventInWholePageMode) {
    StartWith(JapaneseLines(200));
    form->show();
    // As the window system sends it: only such a wheel event goes on to the parents of a
    // widget that leaves it.
    auto wheel = [&](QWidget* target, int delta) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target, &e);
    };
    wheel(form.get(), -120);  // the editor view: nothing to step
    form->PrintPreview->trigger();
    form->Whole->trigger();
    wheel(View().viewport(), -360);  // three notches at once are still one step
    EXPECT_EQ(View().PageNumber(), 2);
    wheel(form->Panel2, -1);
    EXPECT_EQ(View().PageNumber(), 3);
    wheel(View().viewport(), 120);
    EXPECT_EQ(View().PageNumber(), 2);
    // In page-width mode a step scrolls the page instead.
    form->Range->trigger();
    const int top = View().verticalScrollBar()->value();
    wheel(View().viewport(), -120);
    EXPECT_GT(View().verticalScrollBar()->value(), top);
    EXPECT_EQ(View().PageNumber(), 2);
}

TEST_F(Form1PreviewTest, PageSetupChangesMarginsAndLineNumbers) {
    StartWith(JapaneseLines(200));
    form->PrintPreview->trigger();
    const int pages = View().PageCount();
    form->NextPage->trigger();
    std::vector<int> shown;
    printDialogs.modal = [&](QDialog& d) {
        auto& dlg = static_cast<TPageSettingDlg&>(d);
        shown.clear();
        for (QSpinBox* s : dlg.UpDown) shown.push_back(s->value());
        EXPECT_TRUE(dlg.Button3->isDefault());
        dlg.UpDown[0]->setValue(60);  // top
        dlg.UpDown[4]->setValue(7);   // header
        dlg.CheckBox1->setChecked(true);
        return true;
    };
    form->PageSetting->trigger();
    EXPECT_EQ(shown, (std::vector<int>{15, 15, 15, 15, 15, 15}));
    const TMargins& m = form->SynEditPrint1->Settings.Margins;
    EXPECT_EQ(m.Top, 60);
    EXPECT_EQ(m.Header, 7);
    EXPECT_EQ(m.Bottom, 15);
    EXPECT_TRUE(form->SynEditPrint1->Settings.LineNumbers);
    EXPECT_GT(View().PageCount(), pages);  // rebuilt with less room on each page
    EXPECT_EQ(View().PageNumber(), 2);     // on the same page

    // The margins come back in the dialog, also after the preview was closed and opened.
    form->PreviewClose->trigger();
    form->PrintPreview->trigger();
    printDialogs.modal = [&](QDialog& d) {
        auto& dlg = static_cast<TPageSettingDlg&>(d);
        shown.clear();
        for (QSpinBox* s : dlg.UpDown) shown.push_back(s->value());
        EXPECT_TRUE(dlg.CheckBox1->isChecked());
        return false;
    };
    form->PageSetting->trigger();
    EXPECT_EQ(shown, (std::vector<int>{60, 15, 15, 15, 7, 15}));
}

TEST_F(Form1PreviewTest, MarginsShowTruncatedToWholeMillimetres) {
    StartWith("");
    form->PrintPreview->trigger();
    form->SynEditPrint1->Settings.Margins.Left = 12.9;
    std::vector<int> shown;
    printDialogs.modal = [&](QDialog& d) {
        for (QSpinBox* s : static_cast<TPageSettingDlg&>(d).UpDown) shown.push_back(s->value());
        return true;
    };
    form->PageSetting->trigger();
    EXPECT_EQ(shown[2], 12);
    EXPECT_EQ(form->SynEditPrint1->Settings.Margins.Left, 12.0);  // written back whole
}

TEST_F(Form1PreviewTest, AFontChosenInThePageSetup) {
    StartWith(JapaneseLines(100));
    form->PrintPreview->trigger();
    const QFont own = form->SynEdit1->TextLook().font;
    const int pages = View().PageCount();
    QFont big(QStringLiteral("IPAGothic"));
    big.setPointSize(20);

    // Chosen, then cancelled: nothing changes.
    printDialogs.fonts.push_back(big);
    printDialogs.modal = [&](QDialog& d) {
        static_cast<TPageSettingDlg&>(d).Button1->click();
        static_cast<TPageSettingDlg&>(d).UpDown[0]->setValue(40);
        return false;
    };
    form->PageSetting->trigger();
    ASSERT_EQ(printDialogs.fontsOffered.size(), 1u);
    EXPECT_EQ(printDialogs.fontsOffered[0], own);  // the chooser starts from the editor's font
    EXPECT_EQ(form->SynEdit1->TextLook().font, own);
    EXPECT_EQ(form->SynEditPrint1->Settings.Margins.Top, 15);
    EXPECT_EQ(View().PageCount(), pages);

    // Chosen and confirmed: the editor and so the print font take it while the preview
    // is open; a font chosen in an earlier showing does not count again.
    printDialogs.fonts.push_back(big);
    printDialogs.modal = [&](QDialog& d) {
        static_cast<TPageSettingDlg&>(d).Button1->click();
        return true;
    };
    form->PageSetting->trigger();
    EXPECT_EQ(form->SynEdit1->TextLook().font.pointSize(), 20);
    EXPECT_GT(View().PageCount(), pages);
    form->PrintPreview->trigger();  // a restart takes the editor's font again
    EXPECT_GT(View().PageCount(), pages);
    printDialogs.modal = [](QDialog&) { return true; };
    form->PageSetting->trigger();  // no font chosen this time
    EXPECT_EQ(form->SynEdit1->TextLook().font.pointSize(), 20);

    // Closing applies the settings: the editor has its own font back.
    form->PreviewClose->trigger();
    EXPECT_EQ(form->SynEdit1->TextLook().font, own);
    form->PrintPreview->trigger();
    EXPECT_EQ(View().PageCount(), pages);
}

TEST_F(Form1PreviewTest, ClosingAppliesTheSettings) {
    StartWith("a\tb\r\n");
    form->PrintPreview->trigger();
    form->Settings.TabWidth = 7;
    EXPECT_NE(form->SynEdit1->tabWidth(), 7);
    form->PreviewClose->trigger();
    EXPECT_EQ(form->SynEdit1->tabWidth(), 7);
}

TEST_F(Form1PreviewTest, PrinterSetupRefreshesAShownPreview) {
    StartWith(JapaneseLines(200));
    printDialogs.setup = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A5)); };
    form->PrinterSetting->trigger();  // in the editor view: only the paper changes
    EXPECT_FALSE(form->PreviewShown());
    EXPECT_EQ(printDialogs.setupShown, 1);
    form->PrintPreview->trigger();
    const int onA5 = View().PageCount();
    form->NextPage->trigger();
    printDialogs.setup = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A4)); };
    form->PrinterSetting->trigger();
    EXPECT_LT(View().PageCount(), onA5);
    EXPECT_EQ(View().PageNumber(), 2);
    // Not confirmed: nothing is laid out again.
    printDialogs.confirmSetup = false;
    printDialogs.setup = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A5)); };
    const int onA4 = View().PageCount();
    form->PrinterSetting->trigger();
    EXPECT_EQ(View().PageCount(), onA4);
}

TEST_F(Form1PreviewTest, WithoutRoomToWrapThePreviewFallsBackToCutLines) {
    StartWith(JapaneseLines(10));
    form->SynEditPrint1->Settings.Margins.Left = 100;
    form->SynEditPrint1->Settings.Margins.Right = 108;
    form->PrintPreview->trigger();
    EXPECT_FALSE(form->SynEditPrint1->Settings.Wrap);
    EXPECT_EQ(View().PageCount(), 1);
    EXPECT_TRUE(dialogs.messages.empty());  // the first failure is not shown
    form->SynEditPrint1->Settings.Margins = TMargins{};
    form->PrintPreview->trigger();
    EXPECT_TRUE(form->SynEditPrint1->Settings.Wrap);  // switched on for every rebuild
}

}  // namespace
