// Scintilla's buffer gaps are moved to a caret at rest far from the last edit, unseen:
// the text, the undo history, the selection and the styles stay as they were.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/windows/SynEdit.h"
#include "platform/tests/windows/IdleSteps.h"

namespace {

using Sci = QsciScintillaBase;

constexpr int kRestMs = 400;  // longer than the caret's rest before the gaps move

// Four megabytes in lines of ASCII, shown in a window.
struct LargeMemo {
    explicit LargeMemo(bool wrap = false) {
        for (int i = 0; text.size() < (4u << 20); ++i) text += "line " + std::to_string(i) + " of the memo\r\n";
        e.SetWordWrap(wrap);
        e.SetText(text);
        e.resize(400, 300);
        e.show();
        QApplication::processEvents();
    }
    long Caret() const { return e.SendScintilla(Sci::SCI_GETCURRENTPOS); }
    std::string text;
    SynEdit e;
};

// Whether the text buffer's gap is at the caret, or where reading the lines shown moved it.
bool TextGapNear(const SynEdit& e, long position) {
    return std::labs(e.SendScintilla(Sci::SCI_GETGAPPOSITION) - position) < 4096;
}

TEST(SynEditGaps, ACaretAtRestFarFromTheLastEditHasTheGapsThereAndNothingElseChanges) {
    LargeMemo m(true);
    StepCounter layout(m.e.viewport());
    QTest::keyClick(&m.e, Qt::Key_X);  // the gaps are at the start now
    WaitForIdleLayout(layout);  // and every line laid out and styled
    const long middle = m.e.PositionOfOffset(static_cast<long long>(m.text.size() / 2));
    m.e.SetSelStart(static_cast<long long>(m.text.size() / 2));
    // The caret's line and the two after it shown: Scintilla styles those after an edit.
    m.e.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, m.e.SendScintilla(Sci::SCI_LINEFROMPOSITION, middle) - 3);
    QApplication::processEvents();
    ASSERT_FALSE(TextGapNear(m.e, middle));
    const long endStyled = m.e.SendScintilla(Sci::SCI_GETENDSTYLED);
    ASSERT_EQ(endStyled, m.e.SendScintilla(Sci::SCI_GETLENGTH));
    QSignalSpy changes(&m.e, &SynEdit::Changed);
    QSignalSpy styling(&m.e, &Sci::SCN_STYLENEEDED);

    QTest::qWait(kRestMs);
    EXPECT_TRUE(TextGapNear(m.e, middle));
    EXPECT_EQ(m.Caret(), middle);
    EXPECT_EQ(m.e.SendScintilla(Sci::SCI_GETENDSTYLED), endStyled);
    EXPECT_EQ(styling.count(), 0);  // nothing to style again
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(m.e.Modified());
    EXPECT_TRUE(m.e.Text() == "x" + m.text);

    // Reading the whole text moved the text's gap to the end; at rest it comes back.
    EXPECT_FALSE(TextGapNear(m.e, middle));
    QTest::qWait(kRestMs);
    EXPECT_TRUE(TextGapNear(m.e, middle));

    // The undo history holds the typing alone.
    m.e.Undo();
    EXPECT_TRUE(m.e.Text() == m.text);
    EXPECT_FALSE(m.e.CanUndo());
    EXPECT_FALSE(m.e.Modified());
    m.e.Redo();
    EXPECT_TRUE(m.e.Text() == "x" + m.text);
}

// Where moving the gaps would touch what the user has, they stay: a selection, a memo
// that cannot be changed, a rectangle under way, a caret beyond the line end.
TEST(SynEditGaps, TheGapsStayWhereTheMoveWouldTouchTheUsersState) {
    struct Case {
        const char* name;
        std::function<void(SynEdit&)> set;
        std::function<std::string(const SynEdit&)> state;
    };
    auto selection = [](const SynEdit& e) {
        return std::to_string(e.SelStart()) + "+" + std::to_string(e.SelLength());
    };
    const Case cases[] = {
        {"selection", [](SynEdit& e) { e.SetSelLength(40); }, selection},
        {"read-only", [](SynEdit& e) { e.setReadOnly(true); },
         [](const SynEdit& e) { return std::to_string(e.isReadOnly()); }},
        {"rectangle mode", [](SynEdit& e) { e.SendScintilla(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_RECTANGLE); },
         [](const SynEdit& e) { return std::to_string(e.SendScintilla(Sci::SCI_GETSELECTIONMODE)); }},
        {"virtual space",
         [](SynEdit& e) {
             e.SendScintilla(Sci::SCI_LINEEND);
             e.SendScintilla(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, 3L);
             e.SendScintilla(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, 3L);
         },
         [](const SynEdit& e) {
             return std::to_string(e.CaretX()) + "/" +
                    std::to_string(e.SendScintilla(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LargeMemo m;
        m.e.SetSelStart(static_cast<long long>(m.text.size() / 2));
        c.set(m.e);
        const long caret = m.Caret();
        const std::string before = c.state(m.e);
        QTest::qWait(kRestMs);
        EXPECT_FALSE(TextGapNear(m.e, caret));
        EXPECT_EQ(c.state(m.e), before);
        EXPECT_FALSE(m.e.Modified());
    }
}

}  // namespace
