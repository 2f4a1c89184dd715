#include "platform/imaging/tests/NamingFaults.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace
{
std::atomic<bool> failRenames{false};
std::atomic<bool> refuseUnnamedFiles{false};
} // namespace

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_open(const char* path, int flags, ...);

extern "C" int __wrap_rename(const char* from, const char* to)
{
    if (failRenames)
    {
        errno = EIO;
        return -1;
    }
    return __real_rename(from, to);
}

extern "C" int __wrap_open(const char* path, int flags, ...)
{
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE)
    {
        errno = EOPNOTSUPP;
        return -1;
    }
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return __real_open(path, flags, mode);
}

namespace imaging::testing
{

RenameFault::RenameFault() : FaultSwitch(failRenames) {}

NoUnnamedFiles::NoUnnamedFiles() : FaultSwitch(refuseUnnamedFiles) {}

} // namespace imaging::testing
