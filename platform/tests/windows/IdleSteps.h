// Counting the idle steps of the editor's Scintilla object (its layout of wrapped text
// runs in them) and the repaints of its view, for the tests of idle work.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "platform/windows/IdleTickBatch.h"

// Counts the idle steps the editor's Scintilla object takes and the repaints of its view.
class StepCounter : public QObject {
public:
    explicit StepCounter(QWidget* viewport) : viewport_(viewport) { qApp->installEventFilter(this); }
    ~StepCounter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == viewport_) ++paints;
        auto* timer = qobject_cast<QTimer*>(watched);
        // A tick of the idle timer is a step when it is run: ticks that come while input
        // goes on, or between slices, are put off.
        if (event->type() == QEvent::Timer && IdleTickBatch::InIdleWork() && timer && timer->parent() &&
            qstrcmp(timer->parent()->metaObject()->className(), "QsciScintillaQt") == 0)
            ++steps;
        return false;
    }

    int steps = 0;
    int paints = 0;

private:
    QWidget* viewport_;
};

// Waits until the editor has taken no idle step for a while.
inline void WaitForIdleLayout(const StepCounter& counter) {
    QElapsedTimer sinceStep, overall;
    sinceStep.start();
    overall.start();
    int seen = -1;
    while (sinceStep.elapsed() < 500 && overall.elapsed() < 120000) {
        QTest::qWait(20);
        if (counter.steps != seen) {
            seen = counter.steps;
            sinceStep.restart();
        }
    }
}

