#pragma once

// Another program started by a test, its standard output and error going to one file; killed when
// still running at the end of the test.
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

class ChildProcess
{
public:
    ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output)
    {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~ChildProcess()
    {
        if (pid_ > 0 && !exitCode_)
        {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // The exit code, when the process ended within the time (128 + the signal when killed). The
    // waiting calls `meanwhile` now and then, so that the test's own events go on.
    std::optional<int> Wait(std::chrono::milliseconds time, const std::function<void()>& meanwhile = {})
    {
        WaitUntil([this] { return Ended(); }, time, meanwhile);
        return exitCode_;
    }

private:
    bool Ended()
    {
        int status = 0;
        if (!exitCode_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_)
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_ || pid_ <= 0;
    }

    pid_t pid_ = 0;
    std::optional<int> exitCode_;
};
