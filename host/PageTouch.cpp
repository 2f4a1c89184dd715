#include "host/PageTouch.h"

#include <system_error>
#include <unistd.h>

void PageTouch::Start(uint8_t* data, uint64_t bytes)
{
    Wait();
    if (bytes < kThreadWorthBytes)
        return;
    const long page = sysconf(_SC_PAGESIZE);
    const uint64_t step = page > 0 ? uint64_t(page) : 4096;
    std::lock_guard lock(mutex_);
    try
    {
        thread_ = std::thread(
            [data, bytes, step]
            {
                for (uint64_t at = 0; at < bytes; at += step)
                    data[at] = 0;
            });
    }
    catch (const std::system_error&)
    {
        // Without a thread the first load faults the pages in itself, as it would anyway.
    }
}

void PageTouch::Wait()
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        thread_.join();
}
