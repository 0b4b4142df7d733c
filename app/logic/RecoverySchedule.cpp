#include "app/logic/RecoverySchedule.h"

#include <algorithm>

void RecoverySchedule::Edited(int64_t now) {
    if (!unsaved_) firstUnsaved_ = now;
    unsaved_ = true;
    lastEdit_ = now;
}

void RecoverySchedule::Started(int64_t) {
    writing_ = true;
    writingFirst_ = firstUnsaved_;
    unsaved_ = false;
}

void RecoverySchedule::Finished(bool ok, int64_t now) {
    if (!writing_) return;
    writing_ = false;
    if (ok) {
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
    for (int i = 1; i < failures_ && wait < kMaxRetryMs; ++i) wait *= 2;
    retryAt_ = now + std::min(wait, kMaxRetryMs);
}

void RecoverySchedule::Clear() {
    unsaved_ = false;
    writing_ = false;
    failures_ = 0;
    retryAt_ = 0;
}

std::optional<int64_t> RecoverySchedule::DueAt() const {
    if (!unsaved_ || writing_) return std::nullopt;
    int64_t due = std::min(lastEdit_ + kQuietMs, firstUnsaved_ + kMaxAgeMs);
    return std::max(due, retryAt_);
}
