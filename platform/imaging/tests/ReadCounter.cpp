/*
 * Wraps pread and read through the linker. Each wrap calls the real function first and returns its
 * result unchanged; while counting is on, it adds one call and, for a positive result only, the
 * bytes read, to totals kept apart for pread and read. ReadCounter's constructor zeroes every
 * total and only then turns counting on, and its destructor turns counting off. The totals are
 * process-wide, so live counters share them.
 */
#include "platform/imaging/tests/ReadCounter.h"

#include <sys/types.h>

#include <atomic>

namespace
{
std::atomic<bool> counting{false};
std::atomic<uint64_t> calls{0};
std::atomic<uint64_t> bytes{0};
std::atomic<uint64_t> sequentialCalls{0};
std::atomic<uint64_t> sequentialBytes{0};
} // namespace

extern "C" ssize_t __real_pread(int descriptor, void* buffer, size_t count, off_t offset);

extern "C" ssize_t __wrap_pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    // A failed read or the end of the file, 0 or -1, counts a call but adds no bytes.
    const ssize_t read = __real_pread(descriptor, buffer, count, offset);
    if (counting)
    {
        ++calls;
        if (read > 0)
            bytes += static_cast<uint64_t>(read);
    }
    return read;
}

extern "C" ssize_t __real_read(int descriptor, void* buffer, size_t count);

extern "C" ssize_t __wrap_read(int descriptor, void* buffer, size_t count)
{
    const ssize_t read = __real_read(descriptor, buffer, count);
    if (counting)
    {
        ++sequentialCalls;
        if (read > 0)
            sequentialBytes += static_cast<uint64_t>(read);
    }
    return read;
}

namespace imaging::testing
{

ReadCounter::ReadCounter()
{
    calls = 0;
    bytes = 0;
    sequentialCalls = 0;
    sequentialBytes = 0;
    // Counting is turned on last, so no read lands in totals that are about to be zeroed.
    counting = true;
}

ReadCounter::~ReadCounter()
{
    // This stops counting for any other live counter as well.
    counting = false;
}

uint64_t ReadCounter::Calls() const
{
    return calls;
}

uint64_t ReadCounter::Bytes() const
{
    return bytes;
}

} // namespace imaging::testing

namespace imaging::testing
{

uint64_t ReadCounter::SequentialCalls() const
{
    return sequentialCalls;
}

uint64_t ReadCounter::SequentialBytes() const
{
    return sequentialBytes;
}

} // namespace imaging::testing
