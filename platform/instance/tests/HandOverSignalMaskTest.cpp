// The stop signals as a hand-over sees them: which of them count, and the caller's mask it holds
// them back in while it runs.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/tests/InstanceTestFixture.h"
#include "platform/instance/tests/StopWake.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <pthread.h>
#include <thread>

namespace
{
using namespace instance_testing;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

void Ignore(int) {}

// A stop signal counts where a handler of the process takes it and the caller lets it through: one
// ignored, one left to its default action, one blocked since the start, and one not asked about do
// not.
TEST(HandledSignalsTest, OnlySignalsAHandlerTakesAndTheCallerLetsThroughCount)
{
    enum class Disposition
    {
        Handled,
        Ignored,
        Default,
        HandledButBlocked,
        HandledButNotAsked,
    };
    const struct
    {
        int signal;
        Disposition disposition;
        bool counts;
    } cases[] = {
        {SIGHUP, Disposition::Handled, true},   {SIGINT, Disposition::Ignored, false},
        {SIGTERM, Disposition::Default, false}, {SIGUSR1, Disposition::HandledButBlocked, false},
        {SIGUSR2, Disposition::Handled, true},  {SIGQUIT, Disposition::HandledButNotAsked, false},
    };
    std::map<int, struct sigaction> before;
    sigset_t asked;
    sigemptyset(&asked);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const auto& c : cases)
    {
        struct sigaction action
        {
        };
        action.sa_handler = c.disposition == Disposition::Ignored   ? SIG_IGN
                            : c.disposition == Disposition::Default ? SIG_DFL
                                                                    : Ignore;
        sigemptyset(&action.sa_mask);
        sigaction(c.signal, &action, &before[c.signal]);
        if (c.disposition != Disposition::HandledButNotAsked)
            sigaddset(&asked, c.signal);
        if (c.disposition == Disposition::HandledButBlocked)
            sigaddset(&blocked, c.signal);
    }
    sigset_t counted;
    // On a thread of its own, which the blocked signal is blocked in.
    std::thread(
        [&]
        {
            pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
            counted = instance::HandledSignals(asked);
        })
        .join();
    for (const auto& c : cases)
    {
        EXPECT_EQ(sigismember(&counted, c.signal) == 1, c.counts) << strsignal(c.signal);
        sigaction(c.signal, &before[c.signal], nullptr);
    }
}

class HandOverSignalMaskTest : public InstanceTest
{
};

// While it runs, the hand-over holds the stop's signals back in the calling thread; however it
// ends, the thread has its mask back as it was: a start that goes on to open its own window hears
// its stops, and keeps blocked what it was started with blocked.
TEST_F(HandOverSignalMaskTest, TheCallersMaskIsAsItWasHoweverTheHandOverEnds)
{
    enum class End
    {
        Taken,
        Refused,
        Later,
        Stopped,
        Unreached,
    };
    const struct
    {
        const char* what;
        End end;
        const char* answer; // the running instance's, where there is one
    } cases[] = {
        {"taken", End::Taken, ""},
        {"refused", End::Refused, "refuse"},
        {"left for later", End::Later, "later"},
        {"stopped", End::Stopped, ""},
        {"no instance to reach", End::Unreached, nullptr},
    };
    // Blocked since the start, and so no stop of the hand-over's.
    sigset_t before;
    sigemptyset(&before);
    sigaddset(&before, SIGUSR2);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGUSR1);
    const std::string photo = File("a.jpg");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ChildProcess> server;
        if (c.answer != nullptr)
            server = StartServer(c.answer);
        const StopWake stop;
        if (c.end == End::Stopped)
            stop.Raise();
        instance::HandOverResult result;
        sigset_t after;
        std::thread(
            [&]
            {
                pthread_sigmask(SIG_SETMASK, &before, nullptr);
                result = instance::HandOver(SocketPath(), {photo}, kQuick, {stop.Read(), stopSignals});
                pthread_sigmask(SIG_SETMASK, nullptr, &after);
            })
            .join();
        EXPECT_EQ(result.stopped, c.end == End::Stopped);
        EXPECT_EQ(result.reached, c.end != End::Stopped && c.end != End::Unreached);
        EXPECT_EQ(result.refused.size(), c.end == End::Refused || c.end == End::Unreached ? 1u : 0u);
        EXPECT_EQ(result.later.size(), c.end == End::Later ? 1u : 0u);
        for (int signal = 1; signal < NSIG; ++signal)
            EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << strsignal(signal);
        if (server)
            Stop(*server);
    }
}

} // namespace
