#include "app/logic/RecoveryWriter.h"

#include <utility>

#include "app/logic/RecoveryStore.h"

RecoveryWriter::RecoveryWriter(std::function<void()> finished) : finished_(std::move(finished)) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        next_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RecoveryWriter::Submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next_ = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void RecoveryWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !next_; });
}

std::optional<RecoveryWriter::Result> RecoveryWriter::TakeResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(result_, std::nullopt);
}

void RecoveryWriter::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || next_; });
            if (stop_) return;
            job = std::move(*next_);
            next_.reset();
            busy_ = true;
        }
        Result result;
        result.tag = job.tag;
        if (job.moveAsideFirst) {
            // Nothing there any more counts as moved: the name is free for the copy.
            result.movedAside =
                !recovery::CopyExists(job.folder, job.memoPath) ||
                recovery::MoveCopyAside(job.folder, job.memoPath, *job.moveAsideFirst, nullptr,
                                        &result.error);
        }
        if (!job.moveAsideFirst || result.movedAside) {
            result.ok = recovery::WriteCopy(job.folder, job.memoPath, job.makeText(job.snapshot),
                                            &result.error);
        }
        result.snapshot = std::move(job.snapshot);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(result);
            busy_ = false;
        }
        idle_.notify_all();
        if (finished_) finished_();
    }
}
