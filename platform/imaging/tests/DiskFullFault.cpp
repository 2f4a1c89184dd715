/*
 * Replaces write() in test executables linked with --wrap=write. While the flag diskFull is set, a
 * write to a descriptor that fstat reports as a regular file fails with ENOSPC. Every other write
 * goes to the real write(). DiskFullFault hands this flag to FaultSwitch.
 */
#include "platform/imaging/tests/DiskFullFault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace
{
std::atomic<bool> diskFull{false};
} // namespace

extern "C" ssize_t __real_write(int descriptor, const void* bytes, size_t count);

extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, size_t count)
{
    struct stat status;
    if (diskFull && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
    {
        errno = ENOSPC;
        return -1;
    }
    return __real_write(descriptor, bytes, count);
}

namespace imaging::testing
{

DiskFullFault::DiskFullFault() : FaultSwitch(diskFull) {}

} // namespace imaging::testing
