// The program a user starts, in front of a stand-in window program that tells what it was given.
#include "app/HeldStops.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/ChildProcess.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The window program's libraries load with the stops held back, and it learns which to let
// through; the arguments reach it as they were given.
TEST(StartHoldingStopsTest, TheWindowProgramStartsWithTheStopsHeldBackAndNamed)
{
    const testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    const fs::path start = home.Root() / "lumora";
    fs::copy_file(LUMORA_EXECUTABLE, start);
    const fs::path window = home.Root() / "lumora-window";
    // Tells its mask and environment as it starts, then names the arguments it cannot open: no shell,
    // which would clear the mask first.
    std::ofstream(window) << "#!/usr/bin/env -S cat /proc/self/status /proc/self/environ\n";
    fs::permissions(window, fs::perms::owner_all);

    const fs::path output = home.Root() / "told.txt";
    ChildProcess started({start.string(), "a.jpg", "b c.jpg"}, output);
    ASSERT_TRUE(started.Wait(kPatience)) << ReadText(output);
    const std::string told = ReadText(output);
    unsigned long long blocked = 0;
    std::istringstream(told.substr(told.find("SigBlk:") + 7)) >> std::hex >> blocked;
    unsigned held = 0;
    for (const int signal : kStopSignals)
    {
        EXPECT_NE(blocked >> (signal - 1) & 1, 0u) << told;
        held |= 1u << signal;
    }
    EXPECT_NE(told.find(std::string(kHeldStopsVariable) + "=" + std::to_string(held) + '\0'),
              std::string::npos)
        << told;
    for (const char* argument : {"a.jpg:", "'b c.jpg':"})
        EXPECT_NE(told.find(argument), std::string::npos) << told;
}

// Nothing runs before the stops are held back, not even the C library's start-up, in which a stop
// would end the program by the signal itself: they are held by its first system call.
TEST(StartHoldingStopsTest, TheFirstSystemCallHoldsTheStopsBack)
{
#if !defined(__x86_64__) || !defined(LUMORA_STATIC_LAUNCHER)
    GTEST_SKIP() << "the system's loader runs first, or the entry is the C library's";
#else
    constexpr int kNoTracing = 126;
    const pid_t traced = fork();
    if (traced == 0)
    {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(kNoTracing);
        execl(LUMORA_EXECUTABLE, LUMORA_EXECUTABLE, "--help", nullptr);
        _exit(127);
    }
    ASSERT_GT(traced, 0);
    int status = 0;
    ASSERT_EQ(waitpid(traced, &status, 0), traced); // stopped as the program begins
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoTracing)
        GTEST_SKIP() << "this system lets no process be traced";
    ASSERT_TRUE(WIFSTOPPED(status));
    user_regs_struct registers{};
    long mask = 0;
    const bool seen = ptrace(PTRACE_SYSCALL, traced, nullptr, nullptr) == 0 &&
                      waitpid(traced, &status, 0) == traced && WIFSTOPPED(status) &&
                      ptrace(PTRACE_GETREGS, traced, nullptr, &registers) == 0;
    if (seen)
        mask = ptrace(PTRACE_PEEKDATA, traced, registers.rsi, nullptr);
    kill(traced, SIGKILL);
    waitpid(traced, &status, 0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(registers.orig_rax, unsigned(SYS_rt_sigprocmask));
    EXPECT_EQ(registers.rdi, unsigned(SIG_BLOCK));
    for (const int signal : kStopSignals)
        EXPECT_NE(mask >> (signal - 1) & 1, 0) << signal;
#endif
}
} // namespace
