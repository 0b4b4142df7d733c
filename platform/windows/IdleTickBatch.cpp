#include "platform/windows/IdleTickBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Scintilla's idle timer: a repeating timer owned by QScintilla's Scintilla object (which
// has no parent of its own, so it is told by its class), of zero interval unless this
// filter has put its next tick off.
bool IsScintillaIdleTimer(const QTimer& timer) {
    return !timer.isSingleShot() && timer.parent() &&
           qstrcmp(timer.parent()->metaObject()->className(), "QsciScintillaQt") == 0;
}

constexpr qint64 kInputQuietMs = 300;  // input this recent is likely to go on

}  // namespace

IdleTickBatch* IdleTickBatch::installed_ = nullptr;

void IdleTickBatch::Install(int sliceMs) {
    if (installed_) {
        installed_->sliceMs_ = sliceMs;
        return;
    }
    if (!QCoreApplication::instance()) return;
    installed_ = new IdleTickBatch(sliceMs);
    QCoreApplication::instance()->installEventFilter(installed_);
}

bool IdleTickBatch::InIdleWork() { return installed_ && installed_->inSlice_; }

IdleTickBatch::IdleTickBatch(int sliceMs) : QObject(QCoreApplication::instance()), sliceMs_(sliceMs) {}

bool IdleTickBatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->isInputEvent()) sinceInput_.start();
    if (event->type() != QEvent::Timer || inSlice_) return false;
    auto* timer = qobject_cast<QTimer*>(watched);
    if (!timer || !IsScintillaIdleTimer(*timer)) return false;
    if (static_cast<QTimerEvent*>(event)->timerId() != timer->timerId()) return false;
    // While input goes on the idle work waits, so that no key or move waits for it; it
    // goes on once the input has paused. Scintilla stops the timer when its work is done.
    const qint64 sinceInput = sinceInput_.isValid() ? sinceInput_.elapsed() : kInputQuietMs;
    if (sinceInput < kInputQuietMs) {
        timer->start(static_cast<int>(kInputQuietMs - sinceInput));
        return true;
    }
    if (timer->interval() != 0) timer->start(0);
    // Input that came during a slice is taken before the next slice: the event loop goes
    // round once without idle work.
    if (yield_) {
        yield_ = false;
        return true;
    }
    RunSlice(timer);
    yield_ = true;
    return true;
}

void IdleTickBatch::RunSlice(QTimer* timer) {
    inSlice_ = true;
    QElapsedTimer slice;
    slice.start();
    do {
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
    } while (timer->isActive() && slice.elapsed() < sliceMs_);
    inSlice_ = false;
}
