// Runs the editor's idle work in slices instead of one small step per event-loop turn.
//
// Scintilla lays out a wrapped document in idle time, a few screens per tick of a
// zero-interval timer, and every tick that lengthens the wrapped document changes the
// scroll range, which repaints the whole view. In a large memo that repaint came after
// every few milliseconds of layout. Here the ticks run back to back for a short slice,
// so one repaint serves several of them. While the user types, drags or scrolls, the
// ticks run one at a time again, so input never waits for a slice.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

class IdleTickBatch : public QObject {
public:
    // Watches, application-wide, the ticks of the idle timers of every Scintilla editor;
    // a later call only sets the slice.
    static void Install(int sliceMs);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit IdleTickBatch(int sliceMs);
    void RunSlice(QTimer* timer);

    int sliceMs_;
    bool inSlice_ = false;
    QElapsedTimer sinceInput_;
};
