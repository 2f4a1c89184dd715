/*
 * Tests the atomic helpers on a plain 32-bit word, AtomicCounter, and SpinLockGuard: return values
 * are checked on one thread, and lost updates and mutual exclusion under several threads.
 */
#include "qor/thread/Atomic.h"
#include "qor/thread/AtomicCounter.h"
#include "qor/thread/SpinLockGuard.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using namespace qor::thread;

TEST(AtomicTest, FunctionsReturnNewOrPreviousValues)
{
    volatile std::int32_t word = 5;
    // Increment and decrement return the new value; exchange and compare-and-exchange return the
    // previous one.
    EXPECT_EQ(atomicIncrementAcquire(&word), 6);
    EXPECT_EQ(atomicDecrementRelease(&word), 5);
    EXPECT_EQ(atomicExchange(&word, 9), 5);
    EXPECT_EQ(word, 9);
    // A comparand that does not match returns the value and leaves it unchanged.
    EXPECT_EQ(atomicCompareAndExchange(&word, 3, 7), 9);
    EXPECT_EQ(word, 9);
    EXPECT_EQ(atomicCompareAndExchange(&word, 9, 7), 9);
    EXPECT_EQ(word, 7);
}

TEST(AtomicTest, CounterReadingDoesNotChangeIt)
{
    AtomicCounter counter(42);
    EXPECT_EQ(int(counter), 42);
    EXPECT_EQ(int(counter), 42);
    AtomicCounter zero;
    EXPECT_EQ(int(zero), 0);
    zero = counter;
    EXPECT_EQ(int(zero), 42);
}

TEST(AtomicTest, CounterLosesNoChangeUnderContention)
{
    AtomicCounter counter;
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                // Odd threads decrement and even ones increment the same number of times, so
                // across 8 threads the first loop nets zero; the second loop then adds 8 × 20000 =
                // 160000.
                for (int i = 0; i < rounds; ++i)
                    t % 2 ? counter.dec() : counter.inc();
                for (int i = 0; i < rounds; ++i)
                    counter.inc();
            });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(int(counter), threads * rounds);
}

TEST(AtomicTest, SpinLockGuardExcludesOtherThreads)
{
    volatile std::int32_t word = 0;
    long plainCount = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 5000; ++i)
                {
                    SpinLockGuard guard(&word);
                    // plainCount is a plain long, so the total of 4 × 5000 = 20000 holds only if
                    // the guard keeps the other threads out.
                    ++plainCount;
                }
            });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(plainCount, 20000);
    // Each guard releases the word when it is destroyed, leaving it back at 0.
    EXPECT_EQ(word, 0);
}

TEST(AtomicTest, SpinLockGuardReleasesOnce)
{
    volatile std::int32_t word = 0;
    {
        SpinLockGuard guard(&word);
        EXPECT_EQ(word, 1);
        guard.release();
        EXPECT_EQ(word, 0);
        // After release() the guard no longer touches the word, so the 1 written here is still
        // there after the destructor runs.
        word = 1; // someone else's hold is not released by the destructor
    }
    EXPECT_EQ(word, 1);
}

} // namespace
