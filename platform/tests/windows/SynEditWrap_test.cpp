// Word wrap of the editor: Japanese text fills each row to the edge, ASCII words stay
// whole where a blank allows, and no row starts with a closing mark.
#include <QApplication>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/windows/MemoFont.h"
#include "platform/windows/SynEdit.h"
#include "platform/tests/windows/IdleSteps.h"

namespace {

using Sci = QsciScintillaBase;

constexpr int kCell = 8;  // a half-width character of the 16-pixel fixed-pitch face

// An editor wrapping one line of text at `columns` half-width characters: the text area
// is half a character wider, so a row holds exactly that many columns.
class WrappingEditor {
public:
    WrappingEditor(const char* utf8, int columns) {
        QFont font = MemoFont(QString::fromUtf8("ＭＳ ゴシック"), 2);
        font.setPixelSize(2 * kCell);
        e.SetTextLook(SynEdit::Look{font, Qt::black, Qt::white});
        e.SetGutter(false, 0, false);
        e.SetScrollBars(SynEdit::ScrollBars::Vertical);
        e.SetWordWrap(true);
        e.SetText(cp932::encode(utf8));
        e.resize(400, 300);
        e.show();
        QApplication::processEvents();
        const int want = columns * kCell + kCell / 2;
        e.resize(e.width() + want - TextAreaWidth(), 300);
        QApplication::processEvents();
    }

    int TextAreaWidth() const {
        return e.viewport()->width() - static_cast<int>(e.SendScintilla(Sci::SCI_GETMARGINLEFT) +
                                                        e.SendScintilla(Sci::SCI_GETMARGINRIGHT));
    }

    // The rows of a line, read back from where Scintilla places each character.
    std::vector<std::string> Rows(long line = 0) const {
        const long start = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long end = e.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        const std::string text = cp932::decode(e.Text()).substr(0, end);
        std::vector<std::string> rows;
        long rowStart = start;
        long rowY = RowY(start);
        for (long p = start; p < end; p = e.SendScintilla(Sci::SCI_POSITIONAFTER, p)) {
            if (RowY(p) == rowY) continue;
            rows.push_back(text.substr(rowStart, p - rowStart));
            rowStart = p;
            rowY = RowY(p);
        }
        rows.push_back(text.substr(rowStart, end - rowStart));
        return rows;
    }

    long RowY(long position) const {
        return e.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, position);
    }

    SynEdit e;
};

// The style bytes of a line, from its start to the next line's.
std::string LineStyles(const SynEdit& e, long line) {
    std::string styles;
    const long end = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1);
    for (long p = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, line); p < end; ++p)
        styles += static_cast<char>(e.SendScintilla(Sci::SCI_GETSTYLEAT, p));
    return styles;
}

struct WrapCase {
    const char* name;
    const char* text;
    std::vector<std::string> rows;
};

// The text area is 20.5 columns wide. A row ends at its last break point before the first
// character that does not fit; Scintilla counts a break point only once the character
// after it has fitted, so that character moves on too, as with its own character wrap.
TEST(SynEditWrap, JapaneseFillsRowsAsciiWordsStayWhole) {
    const WrapCase cases[] = {
        {"a note and a sentence", "メモ: 日本語の文章を端まで詰めて折り返すかどうかを見る",
         {"メモ: 日本語の文章", "を端まで詰めて折り", "返すかどうかを見る"}},
        {"English words", "The quick brown fox jumps over the lazy dog",
         {"The quick brown ", "fox jumps over the ", "lazy dog"}},
        {"a word too long for a row is cut at the edge", "abcdefghijklmnopqrstuvwxyz",
         {"abcdefghijklmnopqrst", "uvwxyz"}},
        {"Japanese and English", "Qtの日本語表示とwrapping of English words",
         {"Qtの日本語表示と", "wrapping of ", "English words"}},
        {"half-width kana", "ﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄ", {"ﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃｽﾄﾃ", "ｽﾄ"}},
        {"no row starts with a full stop", "あいうえおかきくけ。さしすせそ",
         {"あいうえおかきく", "け。さしすせそ"}},
        {"no row starts with a small kana", "あいうえおかきくちょっと",
         {"あいうえおかきく", "ちょっと"}},
        {"no row ends with an opening bracket", "あいうえおかきく「こさ」",
         {"あいうえおかきく", "「こさ」"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        WrappingEditor w(c.text, 20);
        EXPECT_EQ(w.Rows(), c.rows);
        EXPECT_EQ(w.e.SendScintilla(Sci::SCI_WRAPCOUNT, 0L), static_cast<long>(c.rows.size()));
    }
}

// Text far from where the memo was opened, styled by the idle layout after a jump to the
// end, is styled and wrapped by its runs: English words stay whole there too.
TEST(SynEditWrap, FarTextShownAfterAJumpWrapsByItsRuns) {
    std::string filler;
    while (filler.size() < 1500000) filler += "日本語のメモの行\r\n";
    const char* line = "The quick brown fox jumps over the lazy dog";
    WrappingEditor w((filler + line + "\r\n" + filler).c_str(), 20);
    const long middle = static_cast<long>(std::count(filler.begin(), filler.end(), '\n'));
    ASSERT_EQ(cp932::decode(w.e.Text()).substr(w.e.SendScintilla(Sci::SCI_POSITIONFROMLINE, middle), 3),
              "The");
    w.e.SetSelStart(w.e.TextLength());
    QApplication::processEvents();
    // The layout reaches the middle: one run of ASCII words and blanks, one style.
    const long after = w.e.SendScintilla(Sci::SCI_POSITIONFROMLINE, middle + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.e.SendScintilla(Sci::SCI_GETENDSTYLED) >= after; }, 20000));
    const std::string styles = LineStyles(w.e, middle);
    EXPECT_EQ(styles, std::string(styles.size(), static_cast<char>(SynEdit::kStyleText)));
    w.e.SendScintilla(Sci::SCI_GOTOLINE, middle);
    QApplication::processEvents();
    EXPECT_EQ(w.Rows(middle),
              (std::vector<std::string>{"The quick brown ", "fox jumps over the ", "lazy dog"}));
}

// Text below the view is styled by its runs for the idle layout; once scrolled into view
// it is wrapped by them like the rest.
TEST(SynEditWrap, TextBelowTheViewWrapsByItsRunsOnceShown) {
    std::string filler;
    for (int i = 0; i < 300; ++i) filler += "日本語のメモの行\r\n";
    const char* line = "The quick brown fox jumps over the lazy dog";
    WrappingEditor w((filler + line + "\r\n" + filler).c_str(), 20);
    for (int i = 0; i < 20; ++i) QTest::qWait(10);  // the idle layout of the rest
    const long below = 300;
    ASSERT_GT(below, w.e.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE) +
                         w.e.SendScintilla(Sci::SCI_LINESONSCREEN));
    w.e.SendScintilla(Sci::SCI_GOTOLINE, below);
    QApplication::processEvents();
    EXPECT_EQ(w.Rows(below),
              (std::vector<std::string>{"The quick brown ", "fox jumps over the ", "lazy dog"}));
}

// Ctrl+End and Ctrl+Home in a large wrapped text: the caret goes to the end asked for and
// is shown, Shift selects from where it was, and the layout done in idle time so far is
// kept (the count of rows never falls back to one a line).
TEST(SynEditWrap, JumpsToEitherEndShowTheCaretAndKeepTheLayoutDone) {
    std::string text;
    while (text.size() < 6000000) text += "日本語のメモを端で折り返して二行にする長い行です\r\n";
    WrappingEditor w(text.c_str(), 20);
    const long lastLine = w.e.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    const long length = w.e.SendScintilla(Sci::SCI_GETLENGTH);
    auto rows = [&] { return w.e.SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, lastLine); };
    auto caretShown = [&] {
        const long y = w.e.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL,
                                         w.e.SendScintilla(Sci::SCI_GETCURRENTPOS));
        return y >= 0 && y < w.e.viewport()->height();
    };
    QTest::qWait(100);  // part of the idle layout
    struct Jump {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        long caret, anchor;
    };
    const Jump jumps[] = {{Qt::Key_End, Qt::ControlModifier, length, length},
                          {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 0, length},
                          {Qt::Key_Home, Qt::ControlModifier, 0, 0},
                          {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, length, 0}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(std::string(j.key == Qt::Key_End ? "End" : "Home") +
                     (j.mods & Qt::ShiftModifier ? " with Shift" : ""));
        const long before = rows();
        QTest::keyClick(&w.e, j.key, j.mods);
        EXPECT_GE(rows(), before) << "the layout started over";
        EXPECT_EQ(w.e.SendScintilla(Sci::SCI_GETCURRENTPOS), j.caret);
        EXPECT_EQ(w.e.SendScintilla(Sci::SCI_GETANCHOR), j.anchor);
        EXPECT_TRUE(caretShown());
        QTest::qWait(20);
    }
    EXPECT_GT(rows(), lastLine) << "the lines were never wrapped";
}

// Text laid out in idle time is styled as it will be shown: showing it changes no style
// byte, so its rows stay as laid out (a change there would lay out again all that follows).
TEST(SynEditWrap, TextLaidOutBelowTheViewKeepsItsStylesWhenShown) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "メモ: the quick brown fox、「括弧」と小さいちょっと。\r\n";
    WrappingEditor w(text.c_str(), 20);
    const long below = 300;
    ASSERT_TRUE(QTest::qWaitFor([&] {  // the idle layout reached the line
        return w.e.SendScintilla(Sci::SCI_GETENDSTYLED) > w.e.SendScintilla(Sci::SCI_POSITIONFROMLINE, below + 1);
    }));
    const std::string laidOut = LineStyles(w.e, below);
    w.e.SendScintilla(Sci::SCI_GOTOLINE, below);
    QApplication::processEvents();
    EXPECT_EQ(LineStyles(w.e, below), laidOut);
    EXPECT_EQ(LineStyles(w.e, below), LineStyles(w.e, 0)) << "the same text, styled alike";
}

// The idle layout asks for the styles of many lines at once when they are quick to lay
// out (long runs of ASCII letters between Japanese characters): below the view as above
// it, every line it lays out is styled first, never left plain and laid out so.
TEST(SynEditWrap, TheIdleLayoutStylesEveryLineItLaysOutBelowTheView) {
    std::string line;
    for (int i = 0; i < 10; ++i) line += "abcdefghijklmnopqr日";
    line += "\r\n";
    std::string text;
    while (text.size() < (6u << 20)) text += line;
    WrappingEditor w(text.c_str(), 60);
    StepCounter layout(w.e.viewport());
    WaitForIdleLayout(layout);
    const std::string shown = LineStyles(w.e, 0);
    ASSERT_NE(shown.find(static_cast<char>(SynEdit::kStyleTextBreak)), std::string::npos);
    const long lines = w.e.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    for (long at : {lines / 64, lines / 8, lines / 3, lines / 2, lines - 2}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(LineStyles(w.e, at), shown);
    }
}

// Typing at the start and jumping to the end of a large memo leaves the styles of the
// lines in between as they were: they are not styled again, so the key after the jump
// does not wait for that.
TEST(SynEditWrap, AJumpOverTextKeepsItsStyles) {
    std::string text;
    while (text.size() < 3000000) text += "日本語のメモ and English words、「括弧」。\r\n";
    WrappingEditor w(text.c_str(), 20);
    const long middle = w.e.SendScintilla(Sci::SCI_GETLINECOUNT) / 2;
    w.e.SendScintilla(Sci::SCI_GOTOLINE, middle);
    QApplication::processEvents();
    const std::string shown = LineStyles(w.e, middle);
    ASSERT_NE(shown.find(static_cast<char>(SynEdit::kStyleTextBreak)), std::string::npos);
    w.e.SetSelStart(0);
    QApplication::processEvents();
    QTest::keyClicks(&w.e, "a");
    QTest::keyClick(&w.e, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(LineStyles(w.e, middle), shown);
    QTest::qWait(50);
    EXPECT_EQ(LineStyles(w.e, middle), shown);
}

}  // namespace
