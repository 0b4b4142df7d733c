#include "platform/logic/ExitHook.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
ExitHook* g_newest = nullptr;

}  // namespace

ExitHook::ExitHook(std::function<void()> step)
    : step_(std::move(step)), thread_(std::this_thread::get_id()) {
    // Registered again with every object, so that the steps come before the clean-ups
    // registered until now; the runs after the first find nothing left to do.
    std::atexit(&ExitHook::AtExit);
    std::lock_guard lock(g_mutex);
    older_ = g_newest;
    g_newest = this;
}

ExitHook::~ExitHook() {
    std::lock_guard lock(g_mutex);
    for (ExitHook** link = &g_newest; *link; link = &(*link)->older_) {
        if (*link == this) {
            *link = older_;
            return;
        }
    }
}

void ExitHook::AtExit() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(g_mutex);
        for (ExitHook** link = &g_newest; *link;) {
            ExitHook* hook = *link;
            if (hook->thread_ != std::this_thread::get_id()) {
                link = &hook->older_;
                continue;
            }
            steps.push_back(std::move(hook->step_));
            *link = hook->older_;  // taken: it runs once, and its destructor finds nothing
        }
    }
    for (auto& step : steps) {
        try {
            step();
        } catch (...) {
        }
    }
}
