/*
 * Stands in for rename, linkat, open and mkostemp through the linker's wraps. Each wrap first
 * checks process-wide atomic switches: with its switch on, it sets errno and returns -1 without
 * calling the real function; otherwise it forwards to the __real_ one unchanged. The fault classes
 * give their switch to FaultSwitch and store the errno the wraps report.
 */
#include "platform/imaging/tests/NamingFaults.h"
#include "qor/tests/support/OpenMode.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace
{
// rename and linkat share one switch and one error, so a RenameFault fails naming by either path.
std::atomic<bool> failRenames{false};
std::atomic<int> renameError{EIO};
std::atomic<bool> refuseUnnamedFiles{false};
std::atomic<bool> failCreates{false};
std::atomic<int> createError{0};
} // namespace

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __real_mkostemp(char* pattern, int flags);

extern "C" int __wrap_rename(const char* from, const char* to)
{
    if (failRenames)
    {
        errno = renameError;
        return -1;
    }
    return __real_rename(from, to);
}

extern "C" int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    if (failRenames)
    {
        errno = renameError;
        return -1;
    }
    return __real_linkat(fromFolder, from, toFolder, to, flags);
}

extern "C" int __wrap_open(const char* path, int flags, ...)
{
    // O_TMPFILE carries the O_DIRECTORY bit as well, so all of its bits must be present; a plain
    // folder open, with O_DIRECTORY alone, passes through.
    if ((refuseUnnamedFiles || failCreates) && (flags & O_TMPFILE) == O_TMPFILE)
    {
        // With both switches on, CreateFault's error wins over the EOPNOTSUPP of NoUnnamedFiles.
        errno = failCreates ? createError.load() : EOPNOTSUPP;
        return -1;
    }
    va_list arguments;
    va_start(arguments, flags);
    // The mode is taken from the variadic arguments and passed on, since __real_open cannot take
    // them as they came.
    const mode_t mode = ModeOfOpen(flags, arguments);
    va_end(arguments);
    return __real_open(path, flags, mode);
}

// Only CreateFault fails mkostemp: under NoUnnamedFiles alone, a named new file can still be made.
extern "C" int __wrap_mkostemp(char* pattern, int flags)
{
    if (failCreates)
    {
        errno = createError;
        return -1;
    }
    return __real_mkostemp(pattern, flags);
}

namespace imaging::testing
{

// The error is stored in the body, once the FaultSwitch base has been built.
RenameFault::RenameFault(int error) : FaultSwitch(failRenames)
{
    renameError = error;
}

NoUnnamedFiles::NoUnnamedFiles() : FaultSwitch(refuseUnnamedFiles) {}

CreateFault::CreateFault(int error) : FaultSwitch(failCreates)
{
    createError = error;
}

} // namespace imaging::testing
