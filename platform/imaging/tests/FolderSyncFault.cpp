#include "platform/imaging/tests/FolderSyncFault.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace
{
std::atomic<bool> failFolderSyncs{false};
}

extern "C" int __real_fsync(int descriptor);

extern "C" int __wrap_fsync(int descriptor)
{
    struct stat status;
    if (failFolderSyncs && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
    {
        errno = EIO;
        return -1;
    }
    return __real_fsync(descriptor);
}

namespace imaging::testing
{

FolderSyncFault::FolderSyncFault()
{
    failFolderSyncs = true;
}

FolderSyncFault::~FolderSyncFault()
{
    failFolderSyncs = false;
}

} // namespace imaging::testing
