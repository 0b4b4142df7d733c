// A last chance to write what must not be lost when the program is ended by exit() from
// deep inside its event loop: Qt does that when the display goes away (the X server ends
// with the session), past every window's close and every destructor on the stack.
#pragma once

#include <functional>
#include <thread>

// While an object of this class lives, exit() called on the thread that made it first
// calls write, once. exit() on another thread leaves it alone: the thread that owns what
// write touches may be in the middle of changing it. An exception from write is dropped.
// One object at a time.
class WriteOnExit {
public:
    explicit WriteOnExit(std::function<void()> write);
    ~WriteOnExit();
    WriteOnExit(const WriteOnExit&) = delete;
    WriteOnExit& operator=(const WriteOnExit&) = delete;

private:
    static void AtExit();

    std::function<void()> write_;
    std::thread::id thread_;
};
