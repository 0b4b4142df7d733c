/*
 * Tracks unsaved edits and write outcomes to work out DueAt for the next recovery copy. Started
 * hands the pending edits to the write, and edits made during the write begin a new pending set. A
 * failed Finished merges the written edits back and sets a growing retry delay.
 */
#include "app/logic/RecoverySchedule.h"

#include <algorithm>

void RecoverySchedule::Edited(int64_t now) {
    if (!unsaved_) firstUnsaved_ = now;
    unsaved_ = true;
    lastEdit_ = now;
}

void RecoverySchedule::ExpectWriteMs(int64_t ms) {
    if (!timed_) lastWriteMs_ = ms;
}

void RecoverySchedule::Started(int64_t now) {
    writing_ = true;
    writingFrom_ = now;
    writingFirst_ = firstUnsaved_;
    unsaved_ = false;
}

void RecoverySchedule::Finished(bool ok, int64_t now) {
    if (!writing_) return;
    writing_ = false;
    if (ok) {
        lastWriteMs_ = now - writingFrom_;
        timed_ = true;
        failures_ = 0;
        retryAt_ = 0;
        return;
    }
    // The edits of the failed copy are missing again, and they are the oldest.
    if (!unsaved_) lastEdit_ = writingFirst_;
    firstUnsaved_ = unsaved_ ? std::min(firstUnsaved_, writingFirst_) : writingFirst_;
    unsaved_ = true;
    ++failures_;
    int64_t wait = kFirstRetryMs;
    // The wait doubles from kFirstRetryMs for each earlier failure: the third failure waits 8000
    // ms, the fourth 16000, and the fifth and later 30000.
    for (int i = 1; i < failures_ && wait < kMaxRetryMs; ++i) wait *= 2;
    retryAt_ = now + std::min(wait, kMaxRetryMs);
}

void RecoverySchedule::Clear() {
    unsaved_ = false;
    writing_ = false;
    failures_ = 0;
    retryAt_ = 0;
}

int64_t RecoverySchedule::AgeLimit() const {
    // A last write of 3000 ms gives 4000; 500 ms gives 9000, capped at 8000; 5000 ms or more gives
    // 2000.
    return std::clamp(kDeadlineMs - 2 * lastWriteMs_, kQuietMs, kMaxAgeMs);
}

std::optional<int64_t> RecoverySchedule::DueAt() const {
    if (!unsaved_ || writing_) return std::nullopt;
    int64_t due = std::min(lastEdit_ + kQuietMs, firstUnsaved_ + AgeLimit());
    return std::max(due, retryAt_);
}
