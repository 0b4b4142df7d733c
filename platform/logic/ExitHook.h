// A last step for exit() called from deep inside the event loop: Qt ends the program
// that way when the display goes away (the X server ends with the session), past every
// window's close and every destructor on the stack.
#pragma once

#include <functional>
#include <thread>

// While an object of this class lives, exit() called on the thread that made it first
// calls step, once; the steps of several live objects run newest first. exit() on another
// thread leaves an object's step alone: that thread may be in the middle of changing
// what the step touches. An exception from a step is dropped.
//
// exit() runs the clean-ups that libraries register (OpenSSL's, those of statics made on
// first use) newest first too: the steps run before the clean-ups of everything set up
// before the newest object was made, so make it once what its step needs is set up.
class ExitHook {
public:
    explicit ExitHook(std::function<void()> step);
    ~ExitHook();
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;

private:
    static void AtExit();

    std::function<void()> step_;
    std::thread::id thread_;
    ExitHook* older_ = nullptr;  // the live objects, newest first
};
