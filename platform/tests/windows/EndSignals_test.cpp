// The signals that ask the program to end reach it as calls on its event loop, one per
// burst, never while a dialog waits for the user's answer, and the former handlers come
// back when the object goes.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/windows/EndSignals.h"

namespace {

class EndSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSignalsTest, ASignalBecomesOneCallOnTheEventLoop) {
    int calls = 0;
    EndSignals ends([&] { ++calls; });
    ASSERT_EQ(::raise(GetParam()), 0);  // the process lives on: the default would end it
    EXPECT_EQ(calls, 0) << "called inside the signal handler";
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
}

INSTANTIATE_TEST_SUITE_P(EachEndingSignal, EndSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST(EndSignals, SignalsBeforeTheCallMakeOneCallAndALaterOneAnother) {
    int calls = 0;
    EndSignals ends([&] { ++calls; });
    ::raise(SIGTERM);
    ::raise(SIGINT);
    ::raise(SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
    QTest::qWait(300);
    EXPECT_EQ(calls, 1);
    ::raise(SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 2000);
}

TEST(EndSignals, ADialogWaitingForAnAnswerIsAnsweredFirst) {
    int calls = 0;
    EndSignals ends([&] { ++calls; });
    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    ::raise(SIGTERM);
    QTest::qWait(500);
    EXPECT_EQ(calls, 0) << "ended under an open question";
    EXPECT_TRUE(question.isVisible()) << "the question was answered for the user";
    question.reject();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
}

int g_formerCalls = 0;
void FormerHandler(int) { ++g_formerCalls; }

TEST(EndSignals, TheFormerHandlersComeBack) {
    struct sigaction former {}, saved {};
    former.sa_handler = FormerHandler;
    sigemptyset(&former.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ASSERT_EQ(::sigaction(signal, &former, nullptr), 0);
    int calls = 0;
    {
        EndSignals ends([&] { ++calls; });
        ::raise(SIGHUP);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
    }
    g_formerCalls = 0;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::raise(signal);
    QTest::qWait(100);
    EXPECT_EQ(g_formerCalls, 3);
    EXPECT_EQ(calls, 1);
    saved.sa_handler = SIG_DFL;
    sigemptyset(&saved.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &saved, nullptr);
}

}  // namespace
