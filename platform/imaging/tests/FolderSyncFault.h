#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

#include <cerrno>

// I/O errors on flushing a folder or a file, which no test can cause on a real disk. Work in test
// executables linked with -Wl,--wrap=fsync: the code under test reaches fsync through the wrap.
namespace imaging::testing
{

// While alive, fsync of a folder fails with EIO; files flush as usual.
class FolderSyncFault : FaultSwitch
{
public:
    FolderSyncFault();
};

// While alive, fsync of a regular file fails with EIO, or with the error given: ENOSPC is a disk
// that fills up while the file is flushed, as delayed allocation and network file systems report
// it. Folders flush as usual.
class FileSyncFault : FaultSwitch
{
public:
    explicit FileSyncFault(int error = EIO);
};

} // namespace imaging::testing
