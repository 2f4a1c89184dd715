#pragma once

#include <time.h>

// CPU time of the calling thread, its own work whatever the machine's load, in ms.
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}
