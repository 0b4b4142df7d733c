#include "platform/logic/WriteOnExit.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<WriteOnExit*> g_current{nullptr};

}  // namespace

WriteOnExit::WriteOnExit(std::function<void()> write)
    : write_(std::move(write)), thread_(std::this_thread::get_id()) {
    // Registered at the first object, after the statics made before it: it runs before
    // their destructors.
    static const bool registered = std::atexit(&WriteOnExit::AtExit) == 0;
    (void)registered;
    g_current = this;
}

WriteOnExit::~WriteOnExit() {
    WriteOnExit* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void WriteOnExit::AtExit() {
    WriteOnExit* current = g_current.load();
    if (!current || current->thread_ != std::this_thread::get_id()) return;
    g_current = nullptr;
    try {
        current->write_();
    } catch (...) {
    }
}
