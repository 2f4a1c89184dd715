#pragma once

// Another program started by a test, its standard output and error going to one file; killed when
// still running at the end of the test, and when the thread that started it ends, whatever ends it:
// a test process that a hand-over's watchdog or ctest's timeout ends leaves nothing running. Its
// environment is the test's, with the given changes: a value sets a variable, none unsets it.
#include "qor/tests/support/WaitUntil.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The state letter in a process's or a thread's stat file under /proc ('S' asleep, 'T' held by a
// stop signal, 'Z' ended but not yet reaped), or 0 once it is gone.
inline char ProcessState(const std::filesystem::path& stat)
{
    std::ifstream file(stat);
    std::string text;
    std::getline(file, text);
    // Past the name in parentheses, which may hold any character.
    const auto afterName = text.rfind(") ");
    return afterName == std::string::npos || afterName + 2 >= text.size() ? 0 : text[afterName + 2];
}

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
        // The child says why its exec failed on a pipe that a successful exec closes.
        int failure[2];
        if (pipe2(failure, O_CLOEXEC) != 0)
            return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0)
        {
            // Only calls safe between fork and exec: the test has other threads.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0 && dup2(out, 1) == 1 && dup2(out, 2) == 2)
                execvpe(argv[0], argv.data(), envp.data());
            const int error = errno;
            [[maybe_unused]] const auto written = write(failure[1], &error, sizeof error);
            _exit(127);
        }
        close(failure[1]);
        int error = 0;
        ssize_t said = 0;
        if (pid_ > 0)
            while ((said = read(failure[0], &error, sizeof error)) < 0 && errno == EINTR)
                ;
        close(failure[0]);
        if (said > 0)
            waitpid(pid_, nullptr, 0);
        if (said > 0 || pid_ < 0)
            pid_ = 0;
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

    // True while a stop signal holds the program.
    bool Held() const { return ProcessState("/proc/" + std::to_string(pid_) + "/stat") == 'T'; }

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
