// A signal handled on a thread while it waits, as a stop often is on the thread that hands over,
// cuts the thread's poll short: the wait goes on, for the wake or the message it waits for.
#include "platform/instance/HandOverWire.h"
#include "platform/instance/WakeWait.h"
#include "platform/instance/WireStream.h"
#include "platform/instance/tests/StopWake.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
using instance_testing::StopWake;

std::atomic<bool> handled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteHandled(int)
{
    handled = true;
}

// Runs `wait` on a thread of its own; once the kernel says that thread waits in a poll, a signal is
// handled there, and then `meanwhile` gives the wait what it waits for.
template <class Result>
Result InterruptedWait(const std::function<Result()>& wait, const std::function<void()>& meanwhile)
{
    struct sigaction handler
    {
    };
    handler.sa_handler = NoteHandled;
    sigemptyset(&handler.sa_mask);
    struct sigaction previous
    {
    };
    EXPECT_EQ(sigaction(SIGUSR1, &handler, &previous), 0);
    std::atomic<pid_t> waiter{0};
    std::atomic<pthread_t> waiterThread{};
    auto waited = std::async(std::launch::async,
                             [&]
                             {
                                 waiterThread = pthread_self();
                                 waiter = pid_t(syscall(SYS_gettid));
                                 return wait();
                             });
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            std::ifstream call("/proc/self/task/" + std::to_string(waiter) + "/syscall");
            long number = -1;
            return waiter != 0 && call >> number && (number == SYS_poll || number == SYS_ppoll);
        }));
    handled = false;
    pthread_kill(waiterThread, SIGUSR1);
    // Only then: a poll that finds its descriptor ready returns that, and the signal cuts nothing.
    EXPECT_TRUE(WaitUntil([] { return handled.load(); }));
    meanwhile();
    EXPECT_EQ(waited.wait_for(kPatience), std::future_status::ready);
    sigaction(SIGUSR1, &previous, nullptr);
    return waited.get();
}

TEST(SignalDuringWaitTest, TheWaitForTheWakeGoesOnAndHearsIt)
{
    const StopWake stop;
    EXPECT_TRUE(InterruptedWait<bool>([&] { return instance::WaitForWake(stop.Read(), 20 * kPatience); },
                                      [&] { stop.Raise(); }));
}

TEST(SignalDuringWaitTest, TheWaitForAMessageGoesOnAndReadsIt)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const StopWake stop;
    instance::WireStream stream(ends[0], stop.Read());
    const instance::WireMessage connect{instance::WireCode::Connect, "topic", 0, {}};
    const auto message = InterruptedWait<std::optional<instance::WireMessage>>(
        [&] { return stream.Next(20 * kPatience, 20 * kPatience); },
        [&]
        {
            const std::string bytes = instance::WireBytes(connect);
            EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        });
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->name, "topic");
    close(ends[1]);
}

} // namespace
