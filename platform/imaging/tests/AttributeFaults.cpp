/*
 * Replaces fchown and fsetxattr for executables linked with the wraps: each wrap reads an atomic
 * flag and, while it is set, fails with an errno instead of calling the real function. The fault
 * classes hand those flags to FaultSwitch. AttributeWriteFault also stores the error the wrap
 * reports. PutInASecondGroupOfTheUser changes a file's group so that losing the group on a
 * replacement becomes visible.
 */
#include "platform/imaging/tests/AttributeFaults.h"

#include "platform/imaging/tests/ImagingFixtures.h"

#include <grp.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{
// Read by __wrap_fchown on every call; the atomics let calls from any thread see the switch.
std::atomic<bool> refuseOwner{false};
std::atomic<bool> failAttributeWrites{false};
// Only read while failAttributeWrites is set.
std::atomic<int> attributeWriteError{0};
} // namespace

// The linker's --wrap binds these names to the unwrapped library functions.
extern "C" int __real_fchown(int descriptor, uid_t owner, gid_t group);
extern "C" int __real_fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags);

extern "C" int __wrap_fchown(int descriptor, uid_t owner, gid_t group)
{
    if (refuseOwner)
    {
        // Refused even when the owner and group asked for are the file's own.
        errno = EPERM;
        return -1;
    }
    return __real_fchown(descriptor, owner, group);
}

extern "C" int __wrap_fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags)
{
    if (failAttributeWrites)
    {
        errno = attributeWriteError;
        return -1;
    }
    return __real_fsetxattr(descriptor, name, value, size, flags);
}

namespace imaging::testing
{

OwnerRefusedFault::OwnerRefusedFault() : FaultSwitch(refuseOwner) {}

bool PutInASecondGroupOfTheUser(const std::string& path)
{
    if (geteuid() == 0)
    {
        // Root replaces its supplementary groups with its effective group and kSharedGroup for the
        // rest of the process.
        const gid_t groups[] = {getegid(), kSharedGroup};
        // uid_t(-1) leaves the owner as it is and changes only the group.
        return setgroups(2, groups) == 0 && chown(path.c_str(), uid_t(-1), kSharedGroup) == 0;
    }
    // A count of -1 on error becomes an empty list.
    std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
    // Resized to what the second call filled, or to nothing on error.
    groups.resize(size_t(std::max(getgroups(int(groups.size()), groups.data()), 0)));
    // The first group other than the effective one decides; further groups are never tried.
    for (const gid_t group : groups)
        if (group != getegid())
            return chown(path.c_str(), uid_t(-1), group) == 0;
    return false;
}

AttributeWriteFault::AttributeWriteFault(int error) : FaultSwitch(failAttributeWrites)
{
    attributeWriteError = error;
}

} // namespace imaging::testing
