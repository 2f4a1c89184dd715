/*
 * Makes fsync fail on demand: FolderSyncFault and FileSyncFault raise a flag through FaultSwitch
 * while alive, and __wrap_fsync fails folders with EIO, or regular files with the stored error,
 * passing every other call to the real fsync.
 */
#include "platform/imaging/tests/FolderSyncFault.h"

#include <sys/stat.h>

#include <cerrno>

namespace
{
std::atomic<bool> failFolderSyncs{false};
std::atomic<bool> failFileSyncs{false};
std::atomic<int> fileSyncError{EIO};
} // namespace

extern "C" int __real_fsync(int descriptor);

extern "C" int __wrap_fsync(int descriptor)
{
    struct stat status;
    // A failed fstat, or any other kind of file, falls through to the real fsync.
    if ((failFolderSyncs || failFileSyncs) && fstat(descriptor, &status) == 0 &&
        (S_ISDIR(status.st_mode) ? failFolderSyncs.load() : S_ISREG(status.st_mode) && failFileSyncs))
    {
        errno = S_ISDIR(status.st_mode) ? EIO : fileSyncError.load();
        return -1;
    }
    return __real_fsync(descriptor);
}

namespace imaging::testing
{

FolderSyncFault::FolderSyncFault() : FaultSwitch(failFolderSyncs) {}

FileSyncFault::FileSyncFault(int error) : FaultSwitch(failFileSyncs)
{
    fileSyncError = error;
}

} // namespace imaging::testing
