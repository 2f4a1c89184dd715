#pragma once

// Another program started by a test, its standard output and error going to one file; killed when
// still running at the end of the test. Its environment is the test's, with the given changes: a
// value sets a variable, none unsets it.
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

class ChildProcess
{
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output,
                 const Environment& changes = {})
    {
        std::vector<std::string> variables = Variables(changes);
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0)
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

    // The exit code, when the process has ended; asks without waiting.
    std::optional<int> ExitCode()
    {
        Ended();
        return exitCode_;
    }

    // The exit code, when the process ended within the time (128 + the signal when killed). The
    // waiting calls `meanwhile` now and then, so that the test's own events go on.
    std::optional<int> Wait(std::chrono::milliseconds time, const std::function<void()>& meanwhile = {})
    {
        WaitUntil([this] { return Ended(); }, time, meanwhile);
        return exitCode_;
    }

private:
    static std::vector<std::string> Variables(const Environment& changes)
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text = *entry;
            variables[text.substr(0, text.find('='))] = text;
        }
        for (const auto& [name, value] : changes)
            if (value)
                variables[name] = name + "=" + *value;
            else
                variables.erase(name);
        std::vector<std::string> texts;
        for (const auto& entry : variables)
            texts.push_back(entry.second);
        return texts;
    }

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
