#include "platform/imaging/tests/AttributeFaults.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>

namespace
{
std::atomic<bool> refuseOwner{false};
std::atomic<bool> failAttributeWrites{false};
std::atomic<int> attributeWriteError{0};
} // namespace

extern "C" int __real_fchown(int descriptor, uid_t owner, gid_t group);
extern "C" int __real_fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags);

extern "C" int __wrap_fchown(int descriptor, uid_t owner, gid_t group)
{
    if (refuseOwner)
    {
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

AttributeWriteFault::AttributeWriteFault(int error) : FaultSwitch(failAttributeWrites)
{
    attributeWriteError = error;
}

} // namespace imaging::testing
