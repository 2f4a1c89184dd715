#include "host/WorkingCopyFolder.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::string_view kFolderPrefix = "lumora-copies-";
constexpr std::string_view kWorkingCopyPrefix = "QorSoftLMR";

bool IsPrivateFolder(int folder)
{
    struct stat info;
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// Only a folder holding nothing but working copies is ours to remove.
void RemoveAbandonedFolder(int parent, const char* name, int folder)
{
    DIR* entries = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (entries == nullptr)
        return;
    std::vector<std::string> doomed;
    bool foreign = false;
    while (const dirent* entry = ::readdir(entries))
    {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        struct stat info;
        if (!entryName.starts_with(kWorkingCopyPrefix) ||
            ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            foreign = true;
        doomed.emplace_back(entryName);
    }
    ::closedir(entries);
    if (foreign)
        return;
    for (const std::string& entry : doomed)
        ::unlinkat(folder, entry.c_str(), 0);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the files, then the folder, in a process of their own, which keeps only the folder's lock
// of what this one holds open; false where none could be started. The caller goes on at once.
bool RemoveInOwnProcess(const std::vector<std::string>& files, const std::string& folder, int lock)
{
    std::vector<const char*> names;
    for (const std::string& file : files)
        names.push_back(file.c_str());
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        // A child of a threaded process may only make calls a signal handler may. Its own child,
        // the remover, is nobody's to wait for: it goes to the system's reaper.
        const pid_t remover = ::fork();
        if (remover == 0)
        {
            if (lock > 0)
                ::close_range(0, unsigned(lock) - 1, 0);
            ::close_range(unsigned(lock) + 1, ~0U, 0);
            for (const char* name : names)
                ::unlink(name);
            ::rmdir(folder.c_str());
            ::_exit(0);
        }
        ::_exit(remover > 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

std::string WorkingCopyParent()
{
    // An unusable TMPDIR would refuse every photo for a fault of the environment alone. A relative
    // one would move with the working directory of whoever starts the program.
    const char* tmp = std::getenv("TMPDIR");
    struct stat info;
    if (tmp != nullptr && tmp[0] == '/' && ::stat(tmp, &info) == 0 && S_ISDIR(info.st_mode) &&
        ::faccessat(AT_FDCWD, tmp, W_OK | X_OK, AT_EACCESS) == 0)
        return tmp;
    return "/tmp";
}

void WorkingCopyFolder::RemoveCopies(const std::vector<std::string>& copies)
{
    if (copies.size() > kCopiesRemovedHere && !path_.empty() && RemoveInOwnProcess(copies, path_, lock_))
        return;
    for (const std::string& copy : copies)
        ::unlink(copy.c_str());
}

WorkingCopyFolder::~WorkingCopyFolder()
{
    if (path_.empty())
        return;
    ::rmdir(path_.c_str());
    ::close(lock_);
}

const std::string& WorkingCopyFolder::Path()
{
    // A start may take a folder for abandoned between its making and its lock: then another.
    makingError_ = 0;
    for (int attempt = 0; attempt < 3 && path_.empty(); ++attempt)
    {
        std::string pattern = WorkingCopyParent() + "/" + std::string(kFolderPrefix) + "XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkdtemp makes the folder 0700.
        if (::mkdtemp(name.data()) == nullptr)
        {
            makingError_ = errno;
            return path_;
        }
        const int lock = ::open(name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0)
            makingError_ = errno;
        struct stat locked;
        struct stat named;
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock, &locked) == 0 &&
            ::lstat(name.data(), &named) == 0 && locked.st_ino == named.st_ino &&
            locked.st_dev == named.st_dev)
        {
            lock_ = lock;
            path_ = name.data();
        }
        else if (lock >= 0)
        {
            ::close(lock);
        }
    }
    return path_;
}

void RemoveAbandonedWorkingCopyFolders()
{
    const int parent = ::open(WorkingCopyParent().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    DIR* entries = ::fdopendir(::fcntl(parent, F_DUPFD_CLOEXEC, 0));
    std::vector<std::string> candidates;
    while (entries != nullptr)
    {
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name.starts_with(kFolderPrefix) && name.size() == kFolderPrefix.size() + 6)
            candidates.emplace_back(name);
    }
    if (entries != nullptr)
        ::closedir(entries);

    for (const std::string& name : candidates)
    {
        const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        // The lock goes with its run, however the run ended.
        if (IsPrivateFolder(folder) && ::flock(folder, LOCK_EX | LOCK_NB) == 0)
            RemoveAbandonedFolder(parent, name.c_str(), folder);
        ::close(folder);
    }
    ::close(parent);
}
