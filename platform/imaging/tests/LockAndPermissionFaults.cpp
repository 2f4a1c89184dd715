/*
 * Intercepts flock and fchmod, which the linker's --wrap sends here, to inject faults. File-scope
 * flags, callbacks and an error code, set by the fault classes' constructors, decide whether a
 * call runs a callback first or fails before reaching the real function.
 */
#include "platform/imaging/tests/LockAndPermissionFaults.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace
{
std::atomic<bool> failPermissions{false};
std::atomic<int> permissionsError{0};
std::atomic<bool> actBeforeLock{false};
std::function<void(int)> beforeLock;
std::atomic<bool> actBeforeTryLock{false};
std::function<void(int)> beforeTryLock;
} // namespace

extern "C" int __real_flock(int descriptor, int operation);
extern "C" int __real_fchmod(int descriptor, mode_t mode);

extern "C" int __wrap_flock(int descriptor, int operation)
{
    // exchange clears the flag as it reads it, so the callback runs for one waiting exclusive lock
    // only, even if the callback takes locks itself.
    if (operation == LOCK_EX && actBeforeLock.exchange(false))
        beforeLock(descriptor);
    // This flag is only read, not cleared, so its callback runs before every non-waiting exclusive
    // lock while the switch is on.
    if (operation == (LOCK_EX | LOCK_NB) && actBeforeTryLock)
        beforeTryLock(descriptor);
    return __real_flock(descriptor, operation);
}

extern "C" int __wrap_fchmod(int descriptor, mode_t mode)
{
    if (failPermissions)
    {
        errno = permissionsError;
        return -1;
    }
    return __real_fchmod(descriptor, mode);
}

namespace imaging::testing
{

PermissionsFault::PermissionsFault(int error) : FaultSwitch(failPermissions)
{
    permissionsError = error;
}

BeforeTheNextLock::BeforeTheNextLock(std::function<void(int descriptor)> meanwhile)
    : FaultSwitch(actBeforeLock)
{
    beforeLock = std::move(meanwhile);
}

BeforeEachTryLock::BeforeEachTryLock(std::function<void(int descriptor)> meanwhile)
    : FaultSwitch(actBeforeTryLock)
{
    beforeTryLock = std::move(meanwhile);
}

} // namespace imaging::testing
