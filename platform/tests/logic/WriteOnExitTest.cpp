// The last write runs when exit() is called on the thread that set it up, once, and
// neither after the object went nor on another thread's exit().
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/logic/WriteOnExit.h"

namespace {

// Flushes at once so the text reaches stderr before the process ends, since EXPECT_EXIT matches
// the child's stderr.
void Say(const char* what) {
    std::fputs(what, stderr);
    std::fflush(stderr);
}

// The anchored pattern requires the write to appear exactly once.
TEST(WriteOnExitDeathTest, ExitOnTheOwningThreadWritesOnce) {
    EXPECT_EXIT(
        {
            WriteOnExit last([] { Say("[written]"); });
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "^\\[written\\]$");
}

// The exit code stays 4 although the write throws.
TEST(WriteOnExitDeathTest, AWriteThatThrowsStillEndsTheProgram) {
    EXPECT_EXIT(
        {
            WriteOnExit last([] {
                Say("[tried]");
                throw std::runtime_error("disk full");
            });
            std::exit(4);
        },
        ::testing::ExitedWithCode(4), "^\\[tried\\]$");
}

// Destroying the object unregisters its write, while a later object's write still runs.
TEST(WriteOnExitDeathTest, NothingIsWrittenOnceTheObjectWent) {
    EXPECT_EXIT(
        {
            { WriteOnExit gone([] { Say("[gone]"); }); }
            WriteOnExit later([] { Say("[later]"); });
            std::exit(5);
        },
        ::testing::ExitedWithCode(5), "^\\[later\\]$");
    // With no live object, only the plain text appears.
    EXPECT_EXIT(
        {
            { WriteOnExit gone([] { Say("[gone]"); }); }
            Say("[none]");
            std::exit(6);
        },
        ::testing::ExitedWithCode(6), "^\\[none\\]$");
}

// The write belongs to the main thread, so exit from the worker runs nothing; join never returns
// because exit ends the process.
TEST(WriteOnExitDeathTest, ExitOnAnotherThreadWritesNothing) {
    EXPECT_EXIT(
        {
            WriteOnExit last([] { Say("[written]"); });
            std::thread([] {
                Say("[other]");
                std::exit(7);
            }).join();
        },
        ::testing::ExitedWithCode(7), "^\\[other\\]$");
}

}  // namespace
