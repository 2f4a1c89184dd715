#pragma once

// For the tests' wraps of open: the mode its caller passed, read only where the flags say that one
// was passed.
#include <cstdarg>
#include <fcntl.h>
#include <sys/types.h>

inline mode_t ModeOfOpen(int flags, va_list arguments)
{
    if ((flags & O_CREAT) == 0 && (flags & O_TMPFILE) != O_TMPFILE)
        return 0;
    return va_arg(arguments, mode_t);
}
