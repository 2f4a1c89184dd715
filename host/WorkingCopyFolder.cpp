#include "host/WorkingCopyFolder.h"

#include "host/WorkingCopyEntries.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Freeing a copy's blocks may take long: a few milliseconds each on a busy disk, and longer the
// more extents a copy has.
bool RemovalMayTakeLong(const std::vector<std::string>& copies)
{
    if (copies.size() > WorkingCopyFolder::kCopiesRemovedHere)
        return true;
    std::uint64_t bytes = 0;
    for (const std::string& copy : copies)
    {
        struct stat info;
        if (::lstat(copy.c_str(), &info) == 0)
            bytes += std::uint64_t(info.st_blocks) * 512;
    }
    return bytes > WorkingCopyFolder::kBytesRemovedHere;
}

// Starts the remover on the folder; its process id, or 0 where it could not be started. It gets the
// lock as its only descriptor of this process's, whatever this process left open without
// close-on-exec, and none of its signal dispositions or mask, nor its environment: a stop ends it,
// and it does the same whoever started the program. Its standard descriptors lead nowhere, so that
// nobody reading this program's output waits for it. A program of its own, it holds none of this
// one's memory.
pid_t StartRemover(const std::string& remover, const std::string& folder, int lock)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    sigset_t every;
    sigset_t none;
    ::sigfillset(&every);
    ::sigemptyset(&none);
    // The lock is moved first: the program may have been started with a standard descriptor closed.
    bool prepared = ::posix_spawn_file_actions_adddup2(&actions, lock, kRemovedFolderDescriptor) == 0;
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO && prepared; ++standard)
        prepared = ::posix_spawn_file_actions_addopen(&actions, standard, "/dev/null", O_RDWR, 0) == 0;
    prepared = prepared &&
               ::posix_spawn_file_actions_addclosefrom_np(&actions, kRemovedFolderDescriptor + 1) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes, &every) == 0 &&
               ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    std::array<char*, 3> arguments{const_cast<char*>(remover.c_str()), const_cast<char*>(folder.c_str()),
                                   nullptr};
    std::array<char*, 1> environment{nullptr};
    pid_t started = 0;
    prepared = prepared && ::posix_spawn(&started, remover.c_str(), &actions, &attributes, arguments.data(),
                                         environment.data()) == 0;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return prepared ? started : 0;
}

// A remover started by a running program would stay a zombie until the program ends: a thread of
// its own waits for the removers, so that the start does not.
void AwaitInTheBackground(std::vector<pid_t> removers)
{
    if (removers.empty())
        return;
    std::thread(
        [removers = std::move(removers)]
        {
            for (const pid_t remover : removers)
                while (::waitpid(remover, nullptr, 0) < 0 && errno == EINTR)
                {
                }
        })
        .detach();
}
} // namespace

std::string WorkingCopyRemoverBesideProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {};
    return (program.parent_path() / kWorkingCopyRemover).string();
}

WorkingCopyFolder::WorkingCopyFolder(std::string remover) : remover_(std::move(remover)) {}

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
    if (!path_.empty() && RemovalMayTakeLong(copies) && StartRemover(remover_, path_, lock_) != 0)
    {
        // The remover holds the lock now, and removes the folder.
        ::close(lock_);
        lock_ = -1;
        path_.clear();
        return;
    }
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
        std::string pattern = WorkingCopyParent() + "/" + std::string(kWorkingCopyFolderPrefix) + "XXXXXX";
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

void RemoveAbandonedWorkingCopyFolders(const std::string& remover)
{
    const std::string parentPath = WorkingCopyParent();
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        if (name.starts_with(kWorkingCopyFolderPrefix) && name.size() == kWorkingCopyFolderPrefix.size() + 6)
            candidates.emplace_back(name);
    }
    if (entries != nullptr)
        ::closedir(entries);

    std::vector<pid_t> removers;
    for (const std::string& name : candidates)
    {
        const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        // The lock goes with its run, however the run ended, or with the remover the run left its
        // copies to. Only a folder holding nothing but working copies is ours to remove.
        std::optional<std::size_t> copies;
        if (IsPrivateFolder(folder) && ::flock(folder, LOCK_EX | LOCK_NB) == 0)
            copies = WorkingCopiesWhenNothingElse(folder);
        // A stopped remover may have left thousands of copies, whose blocks take seconds to free:
        // they go to a remover of their own, which takes the lock, and the start goes on at once.
        const pid_t started =
            copies.value_or(0) > 0 ? StartRemover(remover, parentPath + "/" + name, folder) : 0;
        if (started != 0)
            removers.push_back(started);
        else if (copies)
        {
            RemoveWorkingCopies(folder);
            ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(parent);
    AwaitInTheBackground(std::move(removers));
}
