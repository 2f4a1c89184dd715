#pragma once

// An I/O error on flushing a folder, which no test can cause on a real disk. Works in test
// executables linked with -Wl,--wrap=fsync: the code under test reaches fsync through the wrap.
namespace imaging::testing
{

// While alive, fsync of a folder fails with EIO; files flush as usual.
class FolderSyncFault
{
public:
    FolderSyncFault();
    ~FolderSyncFault();
    FolderSyncFault(const FolderSyncFault&) = delete;
    FolderSyncFault& operator=(const FolderSyncFault&) = delete;
};

} // namespace imaging::testing
