#include "platform/windows/IdleTickBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Scintilla's idle timer: a repeating zero-interval timer owned by QScintilla's Scintilla
// object (which has no parent of its own, so it is told by its class).
bool IsScintillaIdleTimer(const QTimer& timer) {
    return timer.interval() == 0 && !timer.isSingleShot() && timer.parent() &&
           qstrcmp(timer.parent()->metaObject()->className(), "QsciScintillaQt") == 0;
}

}  // namespace

void IdleTickBatch::Install(int sliceMs) {
    static IdleTickBatch* installed = nullptr;
    if (installed) {
        installed->sliceMs_ = sliceMs;
        return;
    }
    if (!QCoreApplication::instance()) return;
    installed = new IdleTickBatch(sliceMs);
    QCoreApplication::instance()->installEventFilter(installed);
}

IdleTickBatch::IdleTickBatch(int sliceMs) : QObject(QCoreApplication::instance()), sliceMs_(sliceMs) {}

bool IdleTickBatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->isInputEvent()) sinceInput_.start();
    if (event->type() != QEvent::Timer || inSlice_) return false;
    auto* timer = qobject_cast<QTimer*>(watched);
    if (!timer || !IsScintillaIdleTimer(*timer)) return false;
    if (static_cast<QTimerEvent*>(event)->timerId() != timer->timerId()) return false;
    RunSlice(timer);
    return true;
}

void IdleTickBatch::RunSlice(QTimer* timer) {
    constexpr qint64 kInputQuietMs = 300;  // input this recent is likely to go on
    const bool inputGoesOn = sinceInput_.isValid() && sinceInput_.elapsed() < kInputQuietMs;
    const qint64 sliceMs = inputGoesOn ? 0 : sliceMs_;
    inSlice_ = true;
    QElapsedTimer slice;
    slice.start();
    do {
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
    } while (timer->isActive() && slice.elapsed() < sliceMs);
    inSlice_ = false;
}
