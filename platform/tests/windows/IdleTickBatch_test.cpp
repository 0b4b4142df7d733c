// The wrapped layout of a large document runs in idle steps batched into slices: the view
// is repainted once a slice rather than once a step, and the layout still reaches the end.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/logic/Cp932.h"
#include "platform/tests/windows/IdleSteps.h"
#include "platform/windows/IdleTickBatch.h"
#include "platform/windows/SynEdit.h"

namespace {

using Sci = QsciScintillaBase;

// Lines of about three rows each in the test's view; Japanese text, so that the layout
// measures it a character at a time.
std::string LongLines(int count) {
    std::string line;
    for (int word = 0; word < 8; ++word) line += "折り返す言葉 ";
    std::string text;
    for (int i = 0; i < count; ++i) text += line + std::to_string(i) + "\n";
    return text;
}

constexpr int kLines = 8000;

// A small wrapping editor, slices of 200 ms, and a long text whose layout has just begun.
class IdleTickBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        IdleTickBatch::Install(200);  // after the editor, which sets its own slice
        editor.SetWordWrap(true);
        editor.resize(400, 300);
        editor.show();
        QApplication::processEvents();
        // Every piece measured afresh, so the layout takes seconds, as a large memo's does.
        editor.SendScintilla(Sci::SCI_SETPOSITIONCACHE, 0L);
        editor.SetText(cp932::encode(LongLines(kLines)));
    }

    SynEdit editor;
    StepCounter counter{editor.viewport()};
};

TEST_F(IdleTickBatchTest, OneRepaintServesSeveralLayoutStepsAndTheLayoutReachesTheEnd) {
    WaitForIdleLayout(counter);

    const long lastLine = editor.SendScintilla(Sci::SCI_GETLINECOUNT) - 2;
    EXPECT_GT(editor.SendScintilla(Sci::SCI_WRAPCOUNT, lastLine), 1) << "the last long line is laid out";
    ASSERT_GT(counter.steps, 50);
    EXPECT_GE(counter.steps, 4 * counter.paints) << counter.steps << " steps, " << counter.paints << " repaints";
}

// A key typed while the layout runs waits for one slice, not for the whole layout.
TEST_F(IdleTickBatchTest, AKeyTypedDuringTheLayoutIsTakenWithinASlice) {
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.steps > 0; }));
    QElapsedTimer typed;
    typed.start();
    QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
    while (editor.SendScintilla(Sci::SCI_GETLENGTH) == length && typed.elapsed() < 10000) QApplication::processEvents();
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETLENGTH), length + 1);
    EXPECT_LT(typed.elapsed(), 600);
    const int stepsWhenTaken = counter.steps;
    WaitForIdleLayout(counter);
    EXPECT_GT(counter.steps, stepsWhenTaken) << "the layout was still running when the key came";
}

// Notes when the watched widget takes a mouse move.
class MoveSeen : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) seen = true;
        return false;
    }
    bool seen = false;
};

// While input goes on (a drag), the layout waits: no mouse move waits for a slice, and
// the layout goes on once the moves have stopped.
TEST_F(IdleTickBatchTest, InputThatGoesOnWaitsForNoLayout) {
    MoveSeen moves;
    editor.viewport()->installEventFilter(&moves);
    qint64 longestWait = 0;
    int stepsAfterFirstMoves = 0;
    for (int i = 0; i < 15; ++i) {
        moves.seen = false;
        QElapsedTimer wait;
        wait.start();
        QCoreApplication::postEvent(editor.viewport(),
                                    new QMouseEvent(QEvent::MouseMove, QPointF(10 + i, 10), QPointF(10 + i, 10),
                                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        while (!moves.seen && wait.elapsed() < 10000) QApplication::processEvents();
        if (i >= 2) longestWait = std::max(longestWait, wait.elapsed());  // the first waits for a slice
        if (i == 1) stepsAfterFirstMoves = counter.steps;
        QTest::qWait(20);
    }
    const int stepsDuringMoves = counter.steps;
    EXPECT_EQ(stepsDuringMoves, stepsAfterFirstMoves) << "no layout step while the moves went on";
    WaitForIdleLayout(counter);
    EXPECT_GT(counter.steps, stepsDuringMoves) << "the layout goes on after the moves";
    EXPECT_LT(longestWait, 100);
}

// A key that comes during a slice is taken when that slice ends, before the next one.
TEST_F(IdleTickBatchTest, AKeyWaitsForOneSliceAtMost) {
    qint64 longestWait = 0;
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(400 + 37 * i);  // input quiet: the slices run again, the key comes at another point of one
        const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
        QElapsedTimer wait;
        wait.start();
        QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        while (editor.SendScintilla(Sci::SCI_GETLENGTH) == length && wait.elapsed() < 10000)
            QApplication::processEvents();
        longestWait = std::max(longestWait, wait.elapsed());
    }
    EXPECT_LT(longestWait, 300) << "slices of 200 ms";
}

}  // namespace
