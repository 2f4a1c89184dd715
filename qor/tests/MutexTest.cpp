/*
 * Tests the recursive Mutex and ScopedLock. The owning thread may lock the mutex repeatedly and
 * must unlock it once per lock, and other threads see it taken until that count reaches zero.
 * freeForOthers probes this by trying the lock from a separate async thread.
 */
#include "qor/thread/Mutex.h"
#include "qor/thread/ScopedLock.h"

#include <future>
#include <gtest/gtest.h>

#include "qor/tests/MutexProbe.h"

namespace
{

using namespace qor::thread;
using qortest::freeForOthers;

TEST(MutexTest, OwnerMayLockAgainAndEachLockNeedsAnUnlock)
{
    Mutex mutex;
    mutex.lock();
    mutex.lock();
    // tryLock by the owner succeeds too, so three acquisitions are now outstanding.
    EXPECT_TRUE(mutex.tryLock());
    EXPECT_TRUE(mutex.locked());
    mutex.unlock();
    mutex.unlock();
    // Two of the three unlocks are done, so the mutex is still held and another thread's tryLock
    // fails.
    EXPECT_FALSE(freeForOthers(mutex));
    mutex.unlock();
    EXPECT_FALSE(mutex.locked());
    EXPECT_TRUE(freeForOthers(mutex));
}

TEST(MutexTest, TryLockFailsAtOnceWhileAnotherThreadHoldsIt)
{
    Mutex mutex;
    mutex.lock();
    EXPECT_FALSE(freeForOthers(mutex));
    mutex.unlock();
}

TEST(MutexTest, ScopedLockHoldsUntilItsEnd)
{
    Mutex mutex;
    {
        ScopedLock<Mutex> lock(mutex);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(freeForOthers(mutex));
        lock.unlock();
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(freeForOthers(mutex));
        lock.lock();
        EXPECT_FALSE(freeForOthers(mutex));
    }
    EXPECT_TRUE(freeForOthers(mutex));
}

TEST(MutexTest, ProtectsAPlainCounterAcrossThreads)
{
    Mutex mutex;
    long count = 0;
    auto work = [&]
    {
        for (int i = 0; i < 10000; ++i)
        {
            ScopedLock<Mutex> lock(mutex);
            // The nested lock on the same mutex must not deadlock. The two threads make 20000
            // increments in all, and the count only comes out exact if they never overlap.
            ScopedLock<Mutex> again(mutex);
            ++count;
        }
    };
    auto a = std::async(std::launch::async, work);
    auto b = std::async(std::launch::async, work);
    a.get();
    b.get();
    EXPECT_EQ(count, 20000);
}

} // namespace
