#pragma once

#include <cstdint>

namespace qor::thread
{

// A thread priority on the scale -2 (lowest) .. 2 (highest); 0 is normal.
using ThreadPriority = std::int32_t;

// Plain sleeps; not interruption points.
void sleepMs(std::uint32_t ms);
// Sleeps us / 1000 whole milliseconds, so below 1000 microseconds it does not sleep.
void sleepMu(std::uint32_t us);
void yield();

// Seconds since the process started, from a steady clock.
double getTimeStamp();
std::int32_t getProcessId();
std::int32_t getThreadId();

// Names the calling thread for debuggers and tools; names longer than 15 bytes are cut.
void setThreadName(const char* name);
// Maps the priority scale onto the nice value of the calling thread; raising it may be refused.
void setCurrentThreadPriority(ThreadPriority priority);

int getNumberOfProcessors();
int countCores();

} // namespace qor::thread
