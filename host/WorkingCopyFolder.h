#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The path of the remover installed beside the running program, whatever folder it was started
// from; empty when the program's own path cannot be read.
std::string WorkingCopyRemoverBesideProgram();

// The run's private folder for working copies, made on first use under WorkingCopyParent()
// with mode 0700, so that no other user can plant or read a copy. Removed when empty at the end.
// While the run lives it holds a lock on the folder, so a later start can tell the folder of a
// run that was killed from one in use.
class WorkingCopyFolder
{
public:
    // `remover` removes the copies at the end: the program's own remover, installed beside it, unless
    // told otherwise.
    explicit WorkingCopyFolder(std::string remover = WorkingCopyRemoverBesideProgram());
    ~WorkingCopyFolder();
    WorkingCopyFolder(const WorkingCopyFolder&) = delete;
    WorkingCopyFolder& operator=(const WorkingCopyFolder&) = delete;

    // Empty when the folder cannot be made; MakingError then says why.
    const std::string& Path();
    // The errno value of what failed the last making of the folder, 0 when no call failed: a
    // folder made and taken by another start before it was locked.
    int MakingError() const { return makingError_; }

    // Removes the working copies at these paths, the folder's, at the end of the run. Freeing a
    // copy's blocks takes a few milliseconds on a busy disk, and can take a minute for a copy of many
    // extents on a disk that discards them: more than kCopiesRemovedHere copies, or copies that hold
    // more than kBytesRemovedHere of the disk, are removed, and the folder with them, by the remover, a small
    // program that holds the folder's lock until then, so that the run ends at once whatever it
    // opened. Where the remover cannot be started, they are removed here.
    void RemoveCopies(const std::vector<std::string>& copies);

    static constexpr std::size_t kCopiesRemovedHere = 64;
    static constexpr std::uint64_t kBytesRemovedHere = 1 << 20;

private:
    std::string remover_;
    std::string path_;
    int makingError_ = 0;
    int lock_ = -1;
};

// Where the working-copy folders are made: TMPDIR when it names, from the root, a folder this user
// may write in, else the system's temporary folder.
std::string WorkingCopyParent();

// Removes the working-copy folders that runs of this user left in the temporary directory when
// they were killed, or that a stopped remover left: only folders of our name and mode, owned by the
// user, that no live run or remover holds locked and that hold nothing but working copies. A
// folder that holds copies goes to `remover`, as at a run's end, and is removed here only where the
// remover cannot be started: the sweep returns without waiting for their blocks to be freed.
void RemoveAbandonedWorkingCopyFolders(const std::string& remover = WorkingCopyRemoverBesideProgram());
