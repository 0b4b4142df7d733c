// The page setup dialog's controls.
#include "printing/windows/Unit6.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "printing/tests/windows/PrintTestSupport.h"

namespace {

// Checks the captions and font, and that each of the six margin labels is the buddy of its spin
// box, which runs from 0 to 100 in steps of 1 without wrapping; the title bar keeps its close
// button but has no minimize or help button.
TEST(PageSettingDlg, CaptionsFontAndFields) {
    TPageSettingDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ページ設定"));
    EXPECT_EQ(dlg.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(dlg.font().pixelSize(), 12);
    EXPECT_EQ(dlg.Button1->text(), QStringLiteral("フォント(&F)"));
    EXPECT_EQ(dlg.CheckBox1->text(), QStringLiteral("行番号を印刷(&N)"));
    EXPECT_EQ(dlg.Button3->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.Button4->text(), QStringLiteral("キャンセル"));
    const char* captions[6] = {"余白/上(&T)", "下(&B)", "左(&L)", "右(&R)", "ヘッダ(&H)", "フッタ(&F)"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg.LabeledEdit[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(dlg.LabeledEdit[i]->buddy(), dlg.UpDown[i]);
        EXPECT_EQ(dlg.UpDown[i]->minimum(), 0);
        EXPECT_EQ(dlg.UpDown[i]->maximum(), 100);
        EXPECT_EQ(dlg.UpDown[i]->singleStep(), 1);
        EXPECT_FALSE(dlg.UpDown[i]->wrapping());
    }
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(PageSettingDlg, LayoutAsDescribed) {
    TPageSettingDlg dlg;
    // The dialog is shown so that its layout has placed the widgets before their positions are
    // read; at() gives a widget's top left corner in the dialog's coordinates.
    dlg.show();
    auto at = [&](QWidget* w) { return w->mapTo(&dlg, QPoint(0, 0)); };
    // The font button top left, the check box top right.
    EXPECT_LT(at(dlg.Button1).x(), at(dlg.CheckBox1).x());
    // A difference of up to 6 pixels in height still counts as the same line.
    EXPECT_LE(std::abs(at(dlg.Button1).y() - at(dlg.CheckBox1).y()), 6);
    // Top, bottom, left, right down the left column; header and footer on the right.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(at(dlg.UpDown[i]).x(), at(dlg.UpDown[0]).x());
        EXPECT_GT(at(dlg.UpDown[i]).y(), at(dlg.UpDown[i - 1]).y());
    }
    EXPECT_GT(at(dlg.UpDown[4]).x(), at(dlg.UpDown[0]).x());
    EXPECT_EQ(at(dlg.UpDown[5]).x(), at(dlg.UpDown[4]).x());
    EXPECT_GT(at(dlg.UpDown[5]).y(), at(dlg.UpDown[4]).y());
    // OK and cancel at the bottom right.
    EXPECT_GT(at(dlg.Button3).y(), at(dlg.UpDown[3]).y());
    EXPECT_LT(at(dlg.Button3).x(), at(dlg.Button4).x());
    // The cancel button's right edge must lie within 20 pixels of the dialog's right edge.
    EXPECT_GT(at(dlg.Button4).x() + dlg.Button4->width(), dlg.width() - 20);
    dlg.hide();
}

TEST(PageSettingDlg, SpinFieldsKeepTheLastValueForBadInput) {
    TPageSettingDlg dlg;
    dlg.show();
    QSpinBox* top = dlg.UpDown[0];
    top->setValue(15);
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"42", 42}, {"abc", 42}, {"150", 42}, {"-3", 42}, {"", 42}, {"4x", 42},
                 {"100", 100}, {"0", 0}};
    for (const auto& c : cases) {
        top->setFocus();
        // Selecting all and pressing Delete empties the edit, so the typed text replaces the old
        // value instead of being added to it.
        top->findChild<QLineEdit*>()->selectAll();
        QTest::keyClick(top, Qt::Key_Delete);
        QTest::keyClicks(top, QString::fromUtf8(c.typed));
        QTest::keyClick(top, Qt::Key_Return);  // done: taken, or dropped for the last value
        EXPECT_EQ(top->value(), c.value) << c.typed;
        // The shown text must fall back to the value as well, not only value().
        EXPECT_EQ(top->text(), QString::number(c.value)) << c.typed;
    }
    // Leaving the field does the same as Enter.
    auto leave = [&] {
        // The focus-out event is sent straight to the spin box, so no second widget has to take
        // the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(top, &out);
    };
    top->setValue(42);
    top->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(top, QStringLiteral("150"));
    leave();
    EXPECT_EQ(top->value(), 42);
    EXPECT_EQ(top->text(), QStringLiteral("42"));
    top->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(top, QStringLiteral("57"));
    leave();
    EXPECT_EQ(top->value(), 57);

    top->setValue(100);
    // At either end of the range the arrow keys stop: Up at 100 stays at 100 and Down at 0 stays
    // at 0.
    QTest::keyClick(top, Qt::Key_Up);  // no wrap-around
    EXPECT_EQ(top->value(), 100);
    top->setValue(0);
    QTest::keyClick(top, Qt::Key_Down);
    EXPECT_EQ(top->value(), 0);
    QTest::keyClick(top, Qt::Key_Up);
    EXPECT_EQ(top->value(), 1);
    dlg.hide();
}

TEST(PageSettingDlg, LoadStoreAndTheFontButton) {
    // The fake is made first, so the font button's chooser goes to it and not to a real font
    // dialog.
    printtest::FakePrintDialogs dialogs;
    TPageSettingDlg dlg;
    printing::TMargins m;
    m.Top = 10.99;
    m.Bottom = 0;
    m.Left = 100;
    m.Right = 33.5;
    m.Header = 7;
    m.Footer = 8;
    QFont editorFont(QStringLiteral("IPAGothic"));
    editorFont.setPointSize(11);
    dlg.Load(m, true, editorFont);
    // Fractions are dropped, not rounded: 10.99 shows as 10 and 33.5 as 33.
    const int expected[6] = {10, 0, 100, 33, 7, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dlg.UpDown[i]->value(), expected[i]) << i;
    EXPECT_TRUE(dlg.LineNumbers());
    EXPECT_TRUE(dlg.Button3->isDefault());

    printing::TMargins out;
    dlg.UpDown[5]->setValue(20);
    dlg.Store(out);
    EXPECT_EQ(out.Top, 10);
    EXPECT_EQ(out.Right, 33);
    EXPECT_EQ(out.Footer, 20);
    EXPECT_EQ(out.LeftHFTextIndent, 2);  // what the dialog does not show stays

    EXPECT_FALSE(dlg.ChosenFont());
    // The fake's queue of fonts is still empty here, so its chooser answers with no font, as a
    // cancelled one would.
    dlg.Button1->click();  // the chooser cancelled
    EXPECT_FALSE(dlg.ChosenFont());
    QFont chosen(QStringLiteral("IPAMincho"));
    dialogs.fonts.push_back(chosen);
    dlg.Button1->click();
    ASSERT_TRUE(dlg.ChosenFont());
    EXPECT_EQ(*dlg.ChosenFont(), chosen);
    // Both clicks asked the chooser, and the first was offered the editor's font given to Load.
    ASSERT_EQ(dialogs.fontsOffered.size(), 2u);
    EXPECT_EQ(dialogs.fontsOffered[0], editorFont);
    // Loading again clears the font chosen before and takes the new line-number setting.
    dlg.Load(m, false, editorFont);  // a new showing forgets it
    EXPECT_FALSE(dlg.ChosenFont());
    EXPECT_FALSE(dlg.LineNumbers());
}

}  // namespace
