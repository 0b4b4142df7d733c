#include "platform/windows/EndSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kAnswerPollMs = 100;

// A signal handler may do next to nothing: it writes a byte into a pipe whose other end
// the event loop watches. Both ends never block, so a full pipe only drops a byte that
// would have made no second call anyway.
int g_signalPipe = -1;
struct sigaction g_former[std::size(kSignals)];

void OnSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    (void)!::write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
    if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) return;  // the defaults stay
    g_signalPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
    waitForAnswer_.setSingleShot(true);
    waitForAnswer_.setInterval(kAnswerPollMs);
    QObject::connect(&waitForAnswer_, &QTimer::timeout, [this] { EndWhenNothingAsks(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_former[i]);
}

EndSignals::~EndSignals() {
    if (pipe_[0] < 0) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_former[i], nullptr);
    g_signalPipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void EndSignals::Arrived() {
    char bytes[64];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    if (pending_) return;
    pending_ = true;
    EndWhenNothingAsks();
}

void EndSignals::EndWhenNothingAsks() {
    if (QApplication::activeModalWidget()) {
        waitForAnswer_.start();
        return;
    }
    pending_ = false;
    onEnd_();
}
