#pragma once

// Test support: a disk that is really full, without touching the machine's. A small tmpfs is
// mounted over a folder in a child process, in a mount namespace of its own.

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support
{
// The child's exit code where no file system can be mounted (no privilege for it).
inline constexpr int kNoSmallFileSystem = 77;

// Runs body in a child with a tmpfs of `size` (as mount's "size=" takes it) over the folder, and
// gives the body's result, kNoSmallFileSystem, or -1 where the child did not end by itself.
inline int RunOnSmallFileSystem(const std::string& folder, const std::string& size,
                                const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        const std::string options = "size=" + size;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(kNoSmallFileSystem);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace testing_support
