// Writes recovery copies on a thread of its own, so that a large copy never holds up the
// window: the window hands over what it copied of the text, and the conversion to the
// memo's bytes, the write and the flush to disk all happen here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/logic/RecoveryFile.h"
#include "platform/logic/JobThread.h"

class RecoveryWriter {
public:
    struct Job {
        std::string folder;
        std::string memoPath;
        // What the window copied of the text, and how the memo's bytes are made from it
        // on the writer's thread.
        std::string snapshot;
        // makeText is handed the snapshot's storage and gives it back with the bytes in it
        // (when it can), so the storage outlives the job for the next one.
        std::function<std::string(std::string snapshot)> makeText;
        // A declined copy still at the copy's name goes aside first; the copy is not
        // written when it cannot.
        std::optional<recovery::Stamp> moveAsideFirst;
        uint64_t tag = 0;  // handed back with the result
    };
    struct Result {
        uint64_t tag = 0;
        bool ok = false;
        bool movedAside = false;
        std::string error;
        std::string snapshot;  // the job's snapshot, its storage for the next one to reuse
    };

    // finished runs on the writer's thread after every job; it should only pass the news
    // on (TakeResult gives the result).
    explicit RecoveryWriter(std::function<void()> finished = {})
        : thread_(&RecoveryWriter::Write, std::move(finished)) {}

    // Takes the job; a job handed over earlier and not yet begun is dropped for it.
    void Submit(Job job) { thread_.Submit(std::move(job)); }
    // Returns once no job is waiting or under way.
    void Wait() { thread_.Wait(); }
    // The result of the last job that finished, once.
    std::optional<Result> TakeResult() { return thread_.TakeResult(); }

private:
    static Result Write(Job job);

    JobThread<Job, Result> thread_;  // last: it ends, after the job under way, first
};
