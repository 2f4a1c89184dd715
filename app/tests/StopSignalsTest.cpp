// The stop signals' layer without a window: what the handler notes, and what it leaves alone.
#include "app/StopSignals.h"

#include "app/HeldStops.h"
#include "qor/tests/support/WaitUntil.h"

#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// A single signal, the process's first stop, and then more signals than the wake-up pipe holds
// bytes: a handler that blocked on the full pipe, or complained of it, would never return.
TEST(StopSignalsTest, OneSignalOrABurstOfEveryKindIsOneStopAndNeverBlocks)
{
    ListenForStopSignals();
    TakeStopSignalWakes();
    const struct
    {
        const char* what;
        int rounds;
        std::vector<int> signals;
    } cases[] = {
        {"one signal", 1, {SIGTERM}},
        {"a burst", 30'000, {SIGTERM, SIGINT, SIGHUP}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < c.rounds; ++round)
            for (const int signal : c.signals)
                std::raise(signal);
        EXPECT_TRUE(StopSignalHeard());
        EXPECT_TRUE(TakeStopSignalWakes());
        EXPECT_FALSE(TakeStopSignalWakes()) << "one wake-up empties the pipe";
        pollfd heard{StopSignalHeardDescriptor(), POLLIN, 0};
        EXPECT_EQ(poll(&heard, 1, 0), 1) << "the stop stays heard for the waits that come after the loop's";
    }

    std::raise(SIGHUP);
    EXPECT_TRUE(TakeStopSignalWakes()) << "a stop after the wake-up wakes again";
}

// A stop heard on a thread that waits in a read leaves the read waiting: the load's and the writer's
// reads, and the libraries' that would take an interrupted one for a failure, go on undisturbed.
TEST(StopSignalsTest, AReadAStopComesDuringGoesOn)
{
    ListenForStopSignals();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::atomic<pid_t> reader{0};
    ssize_t got = 0;
    std::thread reading(
        [&]
        {
            reader = pid_t(syscall(SYS_gettid));
            char byte = 0;
            got = read(ends[0], &byte, 1);
        });
    const pthread_t readingThread = reading.native_handle();
    // Until the thread waits in the read: what the kernel says it is in.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            std::ifstream call("/proc/self/task/" + std::to_string(reader) + "/syscall");
            long number = -1;
            return reader != 0 && call >> number && number == SYS_read;
        }));
    pthread_kill(readingThread, SIGTERM);
    EXPECT_TRUE(WaitUntil([] { return StopSignalHeard(); }));
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    reading.join();
    EXPECT_EQ(got, 1) << "the read was cut short";
    close(ends[0]);
    close(ends[1]);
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
