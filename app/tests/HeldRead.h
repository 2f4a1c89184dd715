#pragma once

// A thread of a program the test started, held at its first read of a file until the test lets it
// go, as a disk that does not answer would hold it: the program runs as shipped, and its other threads
// go on. Done through ptrace, whose requests only the thread that attached may make: a thread of this
// object's own follows the program until the read comes, then lets every other thread go.
#include "qor/tests/support/WaitUntil.h"

#include <linux/prctl.h>
#include <sched.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

class HeldRead
{
public:
    // Follows every thread of the process `pid` from now on, until the first thread named
    // `threadName` reads `file`.
    HeldRead(pid_t pid, std::string threadName, const std::filesystem::path& file)
        : pid_(pid), threadName_(std::move(threadName)), file_(std::filesystem::canonical(file)),
          tracer_([this] { Follow(); })
    {
    }
    ~HeldRead()
    {
        Release();
        tracer_.join();
    }
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

    // Waits until the thread is held at that read; false, with what went wrong, when it never came.
    bool Held(std::string& problem)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return state_ != State::Following; });
        problem = problem_;
        return state_ == State::Holding;
    }
    // The read goes on, as if the disk had answered at last.
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    enum class State
    {
        Following,
        Holding,
        Over,
    };
    // A thread is told by the name it gives itself once it runs: a new one stops at its system calls
    // until it has named itself, and goes on stopping at them only with the name looked for. Any
    // other stops only when it starts a thread, which is followed too.
    enum class Watch
    {
        Calls,
        Naming, // stopped at its call that names it, whose end tells the name
        Starts,
    };
    using Threads = std::map<pid_t, Watch>;
    static constexpr int kSyscallStop = SIGTRAP | 0x80;

    // On tracer_ alone, from here down.
    void Follow()
    {
        Threads followed;
        if (!Seize(followed))
            return Finish(State::Over,
                          std::string("the program cannot be followed: ") + std::strerror(errno));
        pid_t held = 0;
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (held == 0)
        {
            int status = 0;
            const pid_t thread =
                NextStop(status, [&] { return !Released() && std::chrono::steady_clock::now() < until; });
            if (thread == 0)
                break;
            // A new thread may stop before its starter tells of it.
            Watch& watch = followed.try_emplace(thread, Watch::Calls).first->second;
            if (!WIFSTOPPED(status))
                followed.erase(thread);
            else if (WSTOPSIG(status) == kSyscallStop && IsTheRead(thread, watch))
                held = thread;
            else
                Resume(thread, status, followed);
        }
        followed.erase(held);
        LetGo(followed, held);
        if (held == 0)
            return Finish(State::Over, "no thread named " + threadName_ + " read " + file_.string());
        Finish(State::Holding, "");
        std::unique_lock lock(mutex_);
        // The held thread still ends with its program, and only its tracer may take that end.
        while (!changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return released_; }))
        {
            int status = 0;
            if (waitpid(held, &status, __WALL | WNOHANG) == held && !WIFSTOPPED(status))
                return;
        }
        ptrace(PTRACE_DETACH, held, nullptr, nullptr);
    }

    // Every thread the process has, each stopped once so that it is followed from its next step on.
    // A thread started before its starter was seized is found by looking again until none is new.
    bool Seize(Threads& followed) const
    {
        constexpr long kOptions = PTRACE_O_TRACECLONE | PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL;
        for (bool found = true; found;)
        {
            found = false;
            std::error_code error;
            const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
            for (const auto& task : std::filesystem::directory_iterator(tasks, error))
            {
                const pid_t thread = std::stoi(task.path().filename().string());
                if (followed.contains(thread))
                    continue;
                if (ptrace(PTRACE_SEIZE, thread, nullptr, kOptions) != 0)
                {
                    if (followed.empty())
                        return false;
                    continue; // it ended meanwhile
                }
                ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr);
                followed[thread] = NameOf(thread) == threadName_ ? Watch::Calls : Watch::Starts;
                found = true;
            }
        }
        return !followed.empty();
    }

    // The next stop of a followed thread, looked for often while the program is busy, as each of its
    // steps waits for this look; 0 when `looking` says to give up first, or when none is followed.
    static pid_t NextStop(int& status, const std::function<bool()>& looking)
    {
        while (looking())
        {
            for (int look = 0; look < 1000; ++look)
            {
                const pid_t thread = waitpid(-1, &status, __WALL | __WNOTHREAD | WNOHANG);
                if (thread != 0)
                    return std::max(thread, 0);
                sched_yield();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }

    // At a system call of a thread that stops at them: whether it is the read looked for.
    bool IsTheRead(pid_t thread, Watch& watch) const
    {
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof call, &call) <= 0)
            return false;
        if (call.op == PTRACE_SYSCALL_INFO_EXIT && watch == Watch::Naming)
            watch = NameOf(thread) == threadName_ ? Watch::Calls : Watch::Starts;
        if (call.op != PTRACE_SYSCALL_INFO_ENTRY)
            return false;
        switch (call.entry.nr)
        {
        case SYS_prctl:
            if (call.entry.args[0] == PR_SET_NAME)
                watch = Watch::Naming;
            return false;
        case SYS_read:
        case SYS_pread64:
        case SYS_readv:
        case SYS_preadv:
        case SYS_preadv2:
        {
            std::error_code error;
            const std::string descriptor =
                "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(call.entry.args[0]);
            return NameOf(thread) == threadName_ && std::filesystem::read_symlink(descriptor, error) == file_;
        }
        default:
            return false;
        }
    }

    std::string NameOf(pid_t thread) const
    {
        std::string name;
        std::getline(
            std::ifstream("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(thread) + "/comm"),
            name);
        return name;
    }

    // On to the thread's next stop, passing on a signal it was stopped to receive.
    static void Resume(pid_t thread, int status, Threads& followed)
    {
        const int signal = SignalFor(thread, status, followed);
        ptrace(followed[thread] == Watch::Starts ? PTRACE_CONT : PTRACE_SYSCALL, thread, nullptr,
               reinterpret_cast<void*>(long(signal)));
    }

    // The signal a stopped thread was about to receive, none for a stop of ptrace's own; the thread a
    // stopping thread has just started is followed too.
    static int SignalFor(pid_t thread, int status, Threads& followed)
    {
        const int event = status >> 16;
        if (event == PTRACE_EVENT_CLONE)
        {
            unsigned long started = 0;
            if (ptrace(PTRACE_GETEVENTMSG, thread, nullptr, &started) == 0)
                followed.try_emplace(pid_t(started), Watch::Calls);
        }
        return event != 0 || WSTOPSIG(status) == kSyscallStop ? 0 : WSTOPSIG(status);
    }

    // Stops each thread but the held one once more and lets it go from there, with any it starts
    // meanwhile. `held` becomes 0 when the held thread ends with its program.
    static void LetGo(Threads followed, pid_t& held)
    {
        std::set<pid_t> interrupted;
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!followed.empty())
        {
            // One no longer there to stop (it ended, or was let go before its starter told of it)
            // has nothing left to let go.
            std::erase_if(followed,
                          [&](const auto& entry)
                          {
                              return interrupted.insert(entry.first).second &&
                                     ptrace(PTRACE_INTERRUPT, entry.first, nullptr, nullptr) != 0 &&
                                     errno == ESRCH;
                          });
            int status = 0;
            const pid_t thread = NextStop(status, [&] { return std::chrono::steady_clock::now() < until; });
            if (thread == 0)
                break;
            if (thread == held)
            {
                held = 0;
                continue;
            }
            if (WIFSTOPPED(status))
            {
                const int signal = SignalFor(thread, status, followed);
                ptrace(PTRACE_DETACH, thread, nullptr, reinterpret_cast<void*>(long(signal)));
            }
            followed.erase(thread);
        }
    }

    bool Released()
    {
        std::lock_guard lock(mutex_);
        return released_;
    }
    void Finish(State state, std::string problem)
    {
        std::lock_guard lock(mutex_);
        state_ = state;
        problem_ = std::move(problem);
        changed_.notify_all();
    }

    const pid_t pid_;
    const std::string threadName_;
    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Following;
    std::string problem_;
    bool released_ = false;
    std::thread tracer_; // last: it starts once everything it reads is there
};
