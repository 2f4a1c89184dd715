#include "qor/thread/ThreadUtils.h"

#include <chrono>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace qor::thread
{

namespace
{
const auto processStart = std::chrono::steady_clock::now();
} // namespace

void sleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sleepMu(std::uint32_t us)
{
    sleepMs(us / 1000);
}

void yield()
{
    sched_yield();
}

double getTimeStamp()
{
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) * 0.001;
}

std::int32_t getProcessId()
{
    return std::int32_t(getpid());
}

std::int32_t getThreadId()
{
    return std::int32_t(gettid());
}

void setThreadName(const char* name)
{
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
}

void setCurrentThreadPriority(ThreadPriority priority)
{
    // Nice is machine-wide, where the scale orders a process's own threads: small steps keep that
    // order without starving a low thread, and the stops it must answer, behind other programs.
    static const int niceForPriority[] = {4, 2, 0, -2, -4};
    if (priority == 0)
        return;
    const int index = priority < -2 ? 0 : priority > 2 ? 4 : priority + 2;
    setpriority(PRIO_PROCESS, id_t(gettid()), niceForPriority[index]);
}

int getNumberOfProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

} // namespace qor::thread
