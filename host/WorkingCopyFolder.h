#pragma once

#include <string>

// The run's private folder for working copies, made on first use under the temporary directory
// with mode 0700, so that no other user can plant or read a copy. Removed when empty at the end.
class WorkingCopyFolder
{
public:
    WorkingCopyFolder() = default;
    ~WorkingCopyFolder();
    WorkingCopyFolder(const WorkingCopyFolder&) = delete;
    WorkingCopyFolder& operator=(const WorkingCopyFolder&) = delete;

    // Empty when the folder cannot be made.
    const std::string& Path();

private:
    std::string path_;
};
