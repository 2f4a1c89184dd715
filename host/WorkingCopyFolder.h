#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The run's private folder for working copies, made on first use under WorkingCopyParent()
// with mode 0700, so that no other user can plant or read a copy. Removed when empty at the end.
// While the run lives it holds a lock on the folder, so a later start can tell the folder of a
// run that was killed from one in use.
class WorkingCopyFolder
{
public:
    WorkingCopyFolder() = default;
    ~WorkingCopyFolder();
    WorkingCopyFolder(const WorkingCopyFolder&) = delete;
    WorkingCopyFolder& operator=(const WorkingCopyFolder&) = delete;

    // Empty when the folder cannot be made; MakingError then says why.
    const std::string& Path();
    // The errno value of what failed the last making of the folder, 0 when no call failed: a
    // folder made and taken by another start before it was locked.
    int MakingError() const { return makingError_; }

    // Removes the working copies at these paths, the folder's, at the end of the run. Removing a
    // copy frees its blocks, a few milliseconds each on a busy disk: more than kCopiesRemovedHere
    // are removed, and the folder with them, by a process of their own that holds the folder's lock
    // until then, so that the run ends at once whatever it opened.
    void RemoveCopies(const std::vector<std::string>& copies);

    static constexpr std::size_t kCopiesRemovedHere = 64;

private:
    std::string path_;
    int makingError_ = 0;
    int lock_ = -1;
};

// Where the working-copy folders are made: TMPDIR when it names, from the root, a folder this user
// may write in, else the system's temporary folder.
std::string WorkingCopyParent();

// Removes the working-copy folders that runs of this user left in the temporary directory when
// they were killed: only folders of our name and mode, owned by the user, that no live run
// holds locked and that hold nothing but working copies.
void RemoveAbandonedWorkingCopyFolders();
