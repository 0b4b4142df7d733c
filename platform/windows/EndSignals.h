// The signals that ask a desktop program to end: SIGTERM (a shutdown without a session
// manager, a task manager's "end"), SIGHUP (the terminal it was started from goes away)
// and SIGINT (Ctrl+C there). Left to their default, they end the program on the spot,
// and whatever is written on close is never written.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

// While an object of this class lives, those signals become calls of onEnd on the event
// loop, so the program can end as when the user closes it. A dialog that waits for the
// user's answer is not answered for them: onEnd comes once no modal window is open.
// Signals that arrive before onEnd is called make one call; a later one makes another.
// One object at a time; it gives the signals back to their former handlers when it goes.
class EndSignals {
public:
    explicit EndSignals(std::function<void()> onEnd);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    void Arrived();
    void EndWhenNothingAsks();

    std::function<void()> onEnd_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer waitForAnswer_;
    bool pending_ = false;
};
