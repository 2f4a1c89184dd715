// The stop signals' layer without a window: what the handler notes, and what it leaves alone.
#include "app/StopSignals.h"

#include "app/HeldStops.h"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

namespace
{
// More signals than the wake-up pipe holds bytes: a handler that blocked on the full pipe, or
// complained of it, would never return.
TEST(StopSignalsTest, ABurstOfEveryKindIsOneStopAndNeverBlocks)
{
    ListenForStopSignals();
    TakeStopSignalWakes();
    for (int round = 0; round < 30'000; ++round)
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::raise(signal);
    EXPECT_TRUE(StopSignalHeard());
    EXPECT_TRUE(TakeStopSignalWakes());
    EXPECT_FALSE(TakeStopSignalWakes()) << "one wake-up empties the pipe";

    std::raise(SIGHUP);
    EXPECT_TRUE(TakeStopSignalWakes()) << "a stop after the wake-up wakes again";
}

// Under nohup, SIGHUP comes ignored; a shell without job control starts a background job with
// SIGINT ignored. Listening again, as each start does, changes nothing either.
TEST(StopSignalsTest, AStopSignalIgnoredAtTheStartStaysIgnored)
{
    for (const int ignored : {SIGHUP, SIGINT})
    {
        SCOPED_TRACE(strsignal(ignored));
        const auto previous = std::signal(ignored, SIG_IGN);
        ListenForStopSignals();
        ListenForStopSignals();
        TakeStopSignalWakes();
        std::raise(ignored);
        EXPECT_FALSE(TakeStopSignalWakes());
        EXPECT_EQ(std::signal(ignored, previous), SIG_IGN);

        std::raise(SIGTERM);
        EXPECT_TRUE(TakeStopSignalWakes()) << "the others are still heard";
    }
}
// The program the user starts holds the stops back and names them; the window program lets through
// those named, and no other, and takes the name out of what its children inherit.
TEST(StopSignalsTest, HeldStopsAreLetThroughAndTheirNoteRemoved)
{
    sigset_t held;
    sigset_t before;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigprocmask(SIG_BLOCK, &held, &before);
    std::string note = std::string(kHeldStopsVariable) + "=" + std::to_string(1u << SIGTERM);
    std::string first = "A=1";
    std::string last = "B=2";
    char* environment[] = {first.data(), note.data(), last.data(), nullptr};

    LetHeldStopsThrough(environment);
    sigset_t now;
    sigprocmask(SIG_SETMASK, &before, &now);
    EXPECT_FALSE(sigismember(&now, SIGTERM));
    EXPECT_TRUE(sigismember(&now, SIGINT)) << "held back before the program started";
    EXPECT_STREQ(environment[0], "A=1");
    EXPECT_STREQ(environment[1], "B=2");
    EXPECT_EQ(environment[2], nullptr);
}
} // namespace
