#include "qor/thread/ThreadUtils.h"

#include <cerrno>
#include <functional>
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

// Nice is a thread's own, and a new thread starts with its creator's: each of these runs on a fresh
// thread and gives that thread's nice afterwards.
int NiceOfAThreadThat(const std::function<void()>& change)
{
    return std::async(std::launch::async,
                      [&]
                      {
                          change();
                          return getpriority(PRIO_PROCESS, id_t(getThreadId()));
                      })
        .get();
}

// Each step of the scale is a nice value of the calling thread, out-of-range priorities the ends'.
// A nice below the process's own needs the privilege to raise priorities: where the system refuses
// it to a thread, that step cannot be seen and the test says so.
TEST(ThreadUtilsTest, PrioritiesMapOntoSmallStepsOfNice)
{
    const struct
    {
        ThreadPriority priority;
        int nice;
    } steps[] = {{-3, 4}, {-2, 4}, {-1, 2}, {1, -2}, {2, -4}, {3, -4}};
    std::string refused;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.priority);
        int error = 0;
        NiceOfAThreadThat(
            [&]
            {
                if (setpriority(PRIO_PROCESS, id_t(getThreadId()), step.nice) != 0)
                    error = errno;
            });
        if (error == EACCES || error == EPERM)
        {
            refused += " " + std::to_string(step.priority);
            continue;
        }
        EXPECT_EQ(NiceOfAThreadThat([&] { setCurrentThreadPriority(step.priority); }), step.nice);
    }
    if (!refused.empty())
        GTEST_SKIP() << "the system refuses a thread the nice values of priorities" << refused;
}

} // namespace
