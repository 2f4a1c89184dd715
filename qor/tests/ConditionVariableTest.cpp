/*
 * Tests ConditionVariable waits on a Mutex held through ScopedLock: a notification wakes a waiter,
 * timed waits report timeout or wakeup and return with the lock held, and an interruption thrown
 * out of a wait leaves the mutex locked. Also tests that Thread::sleep can be interrupted, that a
 * negative sleep returns, and that a Thread going out of scope does not join.
 */
#include "qor/thread/ConditionVariable.h"
#include "qor/thread/Thread.h"
#include "qor/thread/ThreadInterruptedException.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

#include "qor/tests/MutexProbe.h"
#include "qor/tests/support/WaitUntil.h"

namespace
{

using namespace qor::thread;
using qortest::freeForOthers;

TEST(ConditionVariableTest, NotifyWakesAWaiter)
{
    Mutex mutex;
    ConditionVariable condition;
    bool ready = false;
    Thread producer(
        [&]
        {
            ScopedLock<Mutex> lock(mutex);
            ready = true;
            condition.notify_one();
        });
    {
        ScopedLock<Mutex> lock(mutex);
        // Looping on ready covers a producer that notifies before this wait starts, as well as
        // spurious wakeups.
        while (!ready)
            condition.wait(lock);
        EXPECT_TRUE(lock.held());
    }
    producer.join();
}

TEST(ConditionVariableTest, TimedWaitWithoutTimeReturnsFalseAndHoldsTheMutex)
{
    Mutex mutex;
    ConditionVariable condition;
    ScopedLock<Mutex> lock(mutex);
    // Zero, negative and sub-millisecond times all return false at once, with the mutex still held
    // by this thread so no other thread can take it.
    for (double seconds : {0.0, -1.0, 0.0009})
    {
        EXPECT_FALSE(condition.timedWait(lock, seconds)) << seconds;
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(freeForOthers(mutex));
    }
}

TEST(ConditionVariableTest, TimedWaitRunsOutWithoutNotification)
{
    Mutex mutex;
    ConditionVariable condition;
    ScopedLock<Mutex> lock(mutex);
    EXPECT_FALSE(condition.timedWait(lock, 0.02));
    EXPECT_TRUE(lock.held());
}

TEST(ConditionVariableTest, TimedWaitReturnsTrueWhenWoken)
{
    Mutex mutex;
    ConditionVariable condition;
    bool ready = false;
    bool woken = false;
    {
        ScopedLock<Mutex> lock(mutex);
        // The producer starts while this thread holds the mutex, so it can set ready only once
        // timedWait has released it.
        Thread producer(
            [&]
            {
                ScopedLock<Mutex> inner(mutex);
                ready = true;
                condition.notify_all();
            });
        while (!ready)
            woken = condition.timedWait(lock, 30.0);
        producer.join();
    }
    EXPECT_TRUE(woken);
}

TEST(ConditionVariableTest, InterruptedWaitThrowsWithTheMutexHeld)
{
    for (bool timed : {false, true})
    {
        Mutex mutex;
        ConditionVariable condition;
        std::atomic<bool> waiting = false;
        std::atomic<bool> threw = false;
        std::atomic<bool> heldWhenThrown = false;
        Thread waiter(
            [&]
            {
                ScopedLock<Mutex> lock(mutex);
                waiting = true;
                try
                {
                    // Waits until interrupt() throws; timed selects timedWait or wait, so both
                    // paths are covered.
                    for (;;)
                        timed ? (void)condition.timedWait(lock, 30.0) : condition.wait(lock);
                }
                catch (const ThreadInterruptedException&)
                {
                    threw = true;
                    heldWhenThrown = lock.held() && mutex.locked();
                }
            });
        // The waiter must hold the lock and be about to wait before it is interrupted.
        ASSERT_TRUE(WaitUntil([&waiting] { return waiting.load(); }));
        waiter.interrupt();
        waiter.join();
        EXPECT_TRUE(threw) << timed;
        EXPECT_TRUE(heldWhenThrown) << timed;
    }
}

TEST(ThreadTest, SleepIsAnInterruptionPoint)
{
    std::atomic<bool> threw = false;
    Thread sleeper(
        [&]
        {
            try
            {
                Thread::sleep(30.0);
            }
            catch (const ThreadInterruptedException&)
            {
                threw = true;
            }
        });
    sleeper.interrupt();
    sleeper.join();
    EXPECT_TRUE(threw);
}

TEST(ThreadTest, NegativeSleepReturnsAtOnceAndDestructionDoesNotJoin)
{
    Thread::sleep(-5.0);
    std::promise<void> release;
    std::atomic<bool> ended = false;
    {
        // The body blocks on the shared future, so the Thread is destroyed while it still runs;
        // ended staying false shows destruction did not wait for it.
        Thread detached(
            [&, gate = release.get_future().share()]
            {
                gate.wait();
                ended = true;
            });
    }
    EXPECT_FALSE(ended);
    release.set_value();
    EXPECT_TRUE(WaitUntil([&ended] { return ended.load(); }));
}

} // namespace
