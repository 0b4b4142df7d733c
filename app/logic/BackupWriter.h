// Writes automatic backup copies on a thread of its own, so that the tick of a large
// memo never holds up the window: the window copies the editor's text at the tick, and
// the conversion to the memo's bytes, the write and the flush to disk happen here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/logic/JobThread.h"

class BackupWriter {
public:
    struct Job {
        std::string target;
        // What the window copied of the text, and how the memo's bytes are made from it.
        std::string snapshot;
        // makeText is handed the snapshot's storage and gives it back with the bytes in it
        // (when it can), so the storage outlives the job for the next one.
        std::function<std::string(std::string snapshot)> makeText;
    };
    struct Result {
        std::string target;
        bool ok = false;
        std::string error;
        std::string snapshot;  // the job's snapshot, its storage for the next one to reuse
    };

    // finished runs on the writer's thread after every job; it should only pass the news
    // on (TakeResult gives the result).
    explicit BackupWriter(std::function<void()> finished = {})
        : thread_(&BackupWriter::Write, std::move(finished)) {}

    // The caller takes the result of the job before (Wait) so that no copy is skipped.
    void Start(Job job) { thread_.Submit(std::move(job)); }
    // Waits for the job under way, if any, and takes the result not taken yet.
    std::optional<Result> Wait() {
        thread_.Wait();
        return thread_.TakeResult();
    }
    std::optional<Result> TakeResult() { return thread_.TakeResult(); }

private:
    static Result Write(Job job);

    JobThread<Job, Result> thread_;  // last: it ends, after the job under way, first
};
