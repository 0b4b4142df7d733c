// Runs the editor's idle work in slices instead of one small step per event-loop turn.
//
// Scintilla lays out a wrapped document in idle time, a few screens per tick of a
// zero-interval timer, and every tick that lengthens the wrapped document changes the
// scroll range, which repaints the whole view. In a large memo that repaint came after
// every few milliseconds of layout. Here the ticks run back to back for a short slice,
// so one repaint serves several of them. While the user types, drags or scrolls, no tick
// runs until the input pauses, and input that came during a slice is taken before the
// next slice: a key waits for the rest of one slice at most.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

class IdleTickBatch : public QObject {
public:
    // Watches, application-wide, the ticks of the idle timers of every Scintilla editor;
    // a later call only sets the slice.
    static void Install(int sliceMs);
    // Whether an editor's idle work is running now: what Scintilla asks for then is for
    // its layout of text in idle time, not for what it shows.
    static bool InIdleWork();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit IdleTickBatch(int sliceMs);
    void RunSlice(QTimer* timer);

    static IdleTickBatch* installed_;
    int sliceMs_;
    bool inSlice_ = false;
    bool yield_ = false;
    QElapsedTimer sinceInput_;
};
