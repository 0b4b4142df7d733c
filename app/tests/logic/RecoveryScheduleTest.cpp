#include "app/logic/RecoverySchedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using S = RecoverySchedule;

TEST(RecoverySchedule, NothingIsDueWithoutAnEdit) {
    S s;
    EXPECT_EQ(s.DueAt(), std::nullopt);
    EXPECT_FALSE(s.Unsaved());
}

TEST(RecoverySchedule, WaitsForAPauseButNotLongerThanTheAgeLimit) {
    struct Case {
        std::vector<int64_t> edits;
        int64_t due;
    };
    const Case cases[] = {
        {{0}, S::kQuietMs},
        {{1000, 1500}, 1500 + S::kQuietMs},
        {{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}, S::kMaxAgeMs},  // never a pause
        {{0, 7900}, S::kMaxAgeMs},
    };
    for (const Case& c : cases) {
        S s;
        for (int64_t t : c.edits) s.Edited(t);
        EXPECT_EQ(s.DueAt(), c.due) << c.edits.size() << " edits";
    }
    EXPECT_LT(S::kMaxAgeMs, 10000);
}

TEST(RecoverySchedule, SlowWritesStartSoonerInLongTyping) {
    struct Case {
        int64_t writeMs;
        int64_t ageLimit;
    };
    for (const Case& c : {Case{0, S::kMaxAgeMs}, Case{1000, S::kMaxAgeMs}, Case{1500, 7000},
                          Case{3500, 3000}, Case{9000, S::kQuietMs}}) {
        S s;
        s.Edited(0);
        s.Started(2000);
        s.Finished(true, 2000 + c.writeMs);
        EXPECT_EQ(s.AgeLimit(), c.ageLimit) << c.writeMs;
        int64_t t = 2000 + c.writeMs;
        for (int64_t at = t; at < t + 20000; at += 100) s.Edited(at);  // no pause
        EXPECT_EQ(s.DueAt(), t + c.ageLimit) << c.writeMs;
    }
}

TEST(RecoverySchedule, TheGuessCountsOnlyUntilAWriteHasBeenTimed) {
    S s;
    s.ExpectWriteMs(2000);
    EXPECT_EQ(s.AgeLimit(), 6000);
    s.Edited(0);
    s.Started(2000);
    s.Finished(true, 2100);
    s.ExpectWriteMs(4000);
    EXPECT_EQ(s.AgeLimit(), S::kMaxAgeMs);
}

TEST(RecoverySchedule, EditsDuringAWriteMakeTheNextCopyDue) {
    S s;
    s.Edited(0);
    s.Started(2000);
    EXPECT_FALSE(s.Unsaved());
    EXPECT_EQ(s.DueAt(), std::nullopt);  // never two writes at once
    s.Edited(2100);
    EXPECT_EQ(s.DueAt(), std::nullopt);
    s.Finished(true, 2300);
    EXPECT_EQ(s.DueAt(), 2100 + S::kQuietMs);
    s.Started(4100);
    s.Finished(true, 4200);
    EXPECT_EQ(s.DueAt(), std::nullopt);
}

TEST(RecoverySchedule, FailedWritesAreRetriedLaterAndLaterUpToALimit) {
    S s;
    s.Edited(0);
    int64_t now = S::kQuietMs;
    std::vector<int64_t> waits;
    for (int i = 0; i < 7; ++i) {
        s.Started(now);
        s.Finished(false, now);
        ASSERT_TRUE(s.Unsaved());
        waits.push_back(*s.DueAt() - now);
        now = *s.DueAt();
    }
    EXPECT_EQ(waits, (std::vector<int64_t>{2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    s.Started(now);
    s.Finished(true, now);
    s.Edited(now + 10);  // a success ends the back-off
    EXPECT_EQ(s.DueAt(), now + 10 + S::kQuietMs);
}

TEST(RecoverySchedule, AFailedWriteKeepsTheAgeOfItsOldestEdit) {
    S s;
    s.Edited(0);
    s.Started(2000);
    s.Edited(2500);
    s.Finished(false, 2600);  // the edit at 0 is still missing from disk
    // Typing goes on without a pause: the age limit counts from 0, the retry from 2600.
    for (int64_t t = 2700; t < 9000; t += 100) s.Edited(t);
    EXPECT_EQ(s.DueAt(), S::kMaxAgeMs);
}

TEST(RecoverySchedule, ClearForgetsEverything) {
    S s;
    s.Edited(0);
    s.Started(2000);
    s.Clear();
    s.Finished(false, 2100);  // the write of a memo since written: no retry
    EXPECT_EQ(s.DueAt(), std::nullopt);
}

// A typist who never pauses and copies that take a while to reach the disk, the first
// one guessed at half its time: at every moment, the copy on disk holds a text that was
// current at most ten seconds ago.
TEST(RecoverySchedule, TheCopyOnDiskIsNeverMoreThanTenSecondsBehind) {
    for (int64_t writeMs : {5, 300, 1500, 3000}) {
        for (int64_t keyMs : {40, 700, 1900, 2100}) {
            S s;
            s.ExpectWriteMs(writeMs / 2);
            int keys = 0;
            int durable = 0;           // keystrokes in the copy on disk
            int writing = 0;           // keystrokes in the copy under way
            int64_t writeDone = -1;
            std::vector<int64_t> keyAt;  // when keystroke i happened
            for (int64_t t = 0; t < 60000; ++t) {
                if (t % keyMs == 0) {
                    keyAt.push_back(t);
                    ++keys;
                    s.Edited(t);
                }
                if (writeDone == t) {
                    durable = writing;
                    s.Finished(true, t);
                    writeDone = -1;
                }
                if (writeDone < 0 && s.DueAt() && *s.DueAt() <= t) {
                    writing = keys;
                    s.Started(t);
                    writeDone = t + writeMs;
                }
                // The text on disk stopped being current at the next keystroke after it.
                if (durable < keys) {
                    int64_t heldUntil = keyAt[static_cast<std::size_t>(durable)];
                    ASSERT_LE(t - heldUntil, 10000)
                        << "write " << writeMs << " ms, key every " << keyMs << " ms, at " << t;
                }
            }
        }
    }
}

}  // namespace
