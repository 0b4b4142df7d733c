// The exit hooks run when exit() is called on the thread that set them up, once each,
// newest first, and neither after their object went nor on another thread's exit().
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/logic/ExitHook.h"

namespace {

void Say(const char* what) {
    std::fputs(what, stderr);
    std::fflush(stderr);
}

TEST(ExitHookDeathTest, ExitOnTheOwningThreadRunsEachStepOnceNewestFirst) {
    EXPECT_EXIT(
        {
            ExitHook first([] { Say("[first]"); });
            ExitHook second([] { Say("[second]"); });
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "^\\[second\\]\\[first\\]$");
}

// A library's clean-up registered before the newest hook (OpenSSL's, at its first use)
// comes after the steps, even when an older hook was made before it.
TEST(ExitHookDeathTest, StepsComeBeforeTheCleanUpsRegisteredUntilTheNewestHook) {
    EXPECT_EXIT(
        {
            ExitHook older([] { Say("[older]"); });
            std::atexit([] { Say("[clean-up]"); });
            ExitHook newest([] { Say("[newest]"); });
            std::exit(8);
        },
        ::testing::ExitedWithCode(8), "^\\[newest\\]\\[older\\]\\[clean-up\\]$");
}

TEST(ExitHookDeathTest, AStepThatThrowsStillLetsTheOthersRunAndTheProgramEnd) {
    EXPECT_EXIT(
        {
            ExitHook first([] { Say("[first]"); });
            ExitHook failing([] {
                Say("[tried]");
                throw std::runtime_error("disk full");
            });
            std::exit(4);
        },
        ::testing::ExitedWithCode(4), "^\\[tried\\]\\[first\\]$");
}

TEST(ExitHookDeathTest, NothingRunsOnceTheObjectWent) {
    EXPECT_EXIT(
        {
            ExitHook kept([] { Say("[kept]"); });
            { ExitHook gone([] { Say("[gone]"); }); }
            ExitHook later([] { Say("[later]"); });
            std::exit(5);
        },
        ::testing::ExitedWithCode(5), "^\\[later\\]\\[kept\\]$");
    EXPECT_EXIT(
        {
            { ExitHook gone([] { Say("[gone]"); }); }
            Say("[none]");
            std::exit(6);
        },
        ::testing::ExitedWithCode(6), "^\\[none\\]$");
}

TEST(ExitHookDeathTest, ExitOnAnotherThreadRunsOnlyThatThreadsSteps) {
    EXPECT_EXIT(
        {
            ExitHook mainThreads([] { Say("[main]"); });
            std::thread([] {
                ExitHook own([] { Say("[own]"); });
                std::exit(7);
            }).join();
        },
        ::testing::ExitedWithCode(7), "^\\[own\\]$");
}

}  // namespace
