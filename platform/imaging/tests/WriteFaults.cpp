/*
 * Stands in for write() at link time with a wrapper that, while either fault's flag is set, makes
 * a write to a regular file fail with ENOSPC or store as many zeros instead; pipes, terminals and
 * sockets always pass through.
 */
#include "platform/imaging/tests/DiskFullFault.h"
#include "platform/imaging/tests/ZeroedWriteFault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace
{
std::atomic<bool> diskFull{false};
std::atomic<bool> zeroedWrites{false};
} // namespace

extern "C" ssize_t __real_write(int descriptor, const void* bytes, size_t count);

extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count)
{
    struct stat status;
    // Only regular files are faulted, and the full disk wins when both flags are set.
    if ((diskFull || zeroedWrites) && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
    {
        if (diskFull)
        {
            errno = ENOSPC;
            return -1;
        }
        const std::vector<char> zeros(count, 0);
        return __real_write(descriptor, zeros.data(), count);
    }
    return __real_write(descriptor, bytes, count);
}

namespace imaging::testing
{

DiskFullFault::DiskFullFault() : FaultSwitch(diskFull) {}

ZeroedWriteFault::ZeroedWriteFault() : FaultSwitch(zeroedWrites) {}

} // namespace imaging::testing
