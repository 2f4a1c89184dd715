#include "qor/thread/Mutex.h"
#include "qor/thread/ScopedLock.h"

#include <future>
#include <gtest/gtest.h>

namespace
{

using namespace qor::thread;

bool tryLockOnOtherThread(Mutex& mutex)
{
    return std::async(std::launch::async,
                      [&]
                      {
                          const bool taken = mutex.tryLock();
                          if (taken)
                              mutex.unlock();
                          return taken;
                      })
        .get();
}

TEST(MutexTest, OwnerMayLockAgainAndEachLockNeedsAnUnlock)
{
    Mutex mutex;
    mutex.lock();
    mutex.lock();
    EXPECT_TRUE(mutex.tryLock());
    EXPECT_TRUE(mutex.locked());
    mutex.unlock();
    mutex.unlock();
    EXPECT_FALSE(tryLockOnOtherThread(mutex));
    mutex.unlock();
    EXPECT_FALSE(mutex.locked());
    EXPECT_TRUE(tryLockOnOtherThread(mutex));
}

TEST(MutexTest, TryLockFailsAtOnceWhileAnotherThreadHoldsIt)
{
    Mutex mutex;
    mutex.lock();
    EXPECT_FALSE(tryLockOnOtherThread(mutex));
    mutex.unlock();
}

TEST(MutexTest, ScopedLockHoldsUntilItsEnd)
{
    Mutex mutex;
    {
        ScopedLock<Mutex> lock(mutex);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(tryLockOnOtherThread(mutex));
        lock.unlock();
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(tryLockOnOtherThread(mutex));
        lock.lock();
        EXPECT_FALSE(tryLockOnOtherThread(mutex));
    }
    EXPECT_TRUE(tryLockOnOtherThread(mutex));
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
