#include "qor/thread/ThreadUtils.h"

#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using namespace qor::thread;

TEST(ThreadUtilsTest, ProcessorAndCoreCountsArePositive)
{
    EXPECT_GE(getNumberOfProcessors(), 1);
    EXPECT_GE(countCores(), 1);
}

TEST(ThreadUtilsTest, IdsNameTheProcessAndEachThread)
{
    EXPECT_EQ(getProcessId(), getpid());
    const std::int32_t mine = getThreadId();
    const std::int32_t other = std::async(std::launch::async, [] { return getThreadId(); }).get();
    EXPECT_NE(mine, other);
}

TEST(ThreadUtilsTest, ThreadNamesAreCutTo15Bytes)
{
    const std::string name = std::async(std::launch::async,
                                        []
                                        {
                                            setThreadName("a-rather-long-thread-name");
                                            char buffer[32] = {};
                                            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
                                            return std::string(buffer);
                                        })
                                 .get();
    EXPECT_EQ(name, "a-rather-long-t");
}

TEST(ThreadUtilsTest, TimeStampAdvancesWithSleep)
{
    const double before = getTimeStamp();
    EXPECT_GE(before, 0.0);
    sleepMs(20);
    EXPECT_GE(getTimeStamp() - before, 0.019);
}

TEST(ThreadUtilsTest, PriorityChangeLeavesTheThreadRunning)
{
    const int nice = std::async(std::launch::async,
                                []
                                {
                                    setCurrentThreadPriority(-2);
                                    return getpriority(PRIO_PROCESS, id_t(getThreadId()));
                                })
                         .get();
    EXPECT_EQ(nice, 4);
}

} // namespace
