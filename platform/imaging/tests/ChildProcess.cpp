/*
 * Forks and runs the callable in the child, which exits with its result, while the parent waits
 * with wait4 for its status and peak resident size.
 */
#include "platform/imaging/tests/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace imaging::testing
{

ChildOutcome RunInChild(const std::function<int()>& run)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a child process");
    if (child == 0)
        _exit(run());
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("lost the child process");
    // On Linux, ru_maxrss is in kilobytes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

} // namespace imaging::testing
