// When the recovery copy of the memo is written.
//
// Not while the user is typing: a copy waits until the text has been left alone for
// kQuietMs. Long typing without a pause must not leave the copy behind for long either:
// the copy on disk should never be more than kDeadlineMs behind the text. So once the
// oldest edit missing from the copy is kMaxAgeMs old, the copy is written even in the
// middle of typing; when writes take long (a large memo, a slow disk), sooner, by twice
// the time the last write took. A failed write is tried again, each time a little later,
// up to kMaxRetryMs.
//
// Times are milliseconds of a monotonic clock; the caller owns the clock.
#pragma once

#include <cstdint>
#include <optional>

class RecoverySchedule {
public:
    static constexpr int64_t kQuietMs = 2000;
    static constexpr int64_t kMaxAgeMs = 8000;
    static constexpr int64_t kDeadlineMs = 10000;
    static constexpr int64_t kFirstRetryMs = 2000;
    static constexpr int64_t kMaxRetryMs = 30000;

    // The text changed.
    void Edited(int64_t now);
    // How long a write is expected to take until one has been timed.
    void ExpectWriteMs(int64_t ms);
    // A copy of the text as it is now is on its way to disk.
    void Started(int64_t now);
    // That copy is on disk (ok) or could not be written.
    void Finished(bool ok, int64_t now);
    // The copy on disk holds the text as it is now, or no copy is wanted any more.
    void Clear();

    // Edits that no copy holds or is about to hold.
    bool Unsaved() const { return unsaved_; }
    bool Writing() const { return writing_; }
    // When the next copy should be written; nothing while none is needed or one is
    // being written.
    std::optional<int64_t> DueAt() const;
    // How old the oldest missing edit may grow before a copy is written mid-typing.
    int64_t AgeLimit() const;

private:
    bool unsaved_ = false;
    bool writing_ = false;
    int64_t firstUnsaved_ = 0;  // the oldest edit no copy holds
    int64_t lastEdit_ = 0;
    int64_t writingFirst_ = 0;  // firstUnsaved_ of the copy being written
    int64_t writingFrom_ = 0;
    int64_t lastWriteMs_ = 0;   // how long the last successful write took, or the guess
    bool timed_ = false;
    int64_t retryAt_ = 0;
    int failures_ = 0;
};
