// The real program and the stops a user's system sends it: pairs and bursts of them, a stop at any
// moment of the start, a lock file taken from under the program, and stops it was started ignoring.
// Each ends the program with 0, without a box, leaving what a normal exit leaves.
#include "app/tests/AppTestHome.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "app/tests/XDoTool.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A start under the sanitizers on a loaded machine takes well over ten seconds.
constexpr std::chrono::seconds kStartUp{60};

// True once the process hears the signal: held back by the program the user starts, its first act,
// or caught by the window program.
bool Hears(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool heard = false;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigCgt:", 0) == 0)
            heard = heard || (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return heard;
}

class StopSignalRoadTest : public ProgramOnOwnDisplayTest
{
protected:
    fs::path InstanceFolder() const
    {
        return home.Root() / "instance" / ("lumora-" + std::to_string(geteuid()));
    }
    fs::path LockFile() const
    {
        return InstanceFolder() / (std::string("Lumora-") + getpwuid(getuid())->pw_name);
    }

    // The program on the photo, its window up.
    std::unique_ptr<ChildProcess> StartWithWindow(std::vector<std::string> command)
    {
        command.push_back(photo);
        auto running = std::make_unique<ChildProcess>(command, output);
        EXPECT_TRUE(
            WaitUntil([&] { return WindowShows(*running) || running->ExitCode(); }, kStartUp, BetweenLooks))
            << ReadText(output);
        EXPECT_FALSE(running->ExitCode()) << ReadText(output);
        return running;
    }
    bool WindowShows(const ChildProcess& running) const
    {
        return VisibleWindowsOf(home.Root(), running, "^Lumora 2$").size() == 1;
    }

    // Ended with 0, said nothing of the toolkit's, and left what a normal exit leaves: no working
    // copy, no lock, no socket, only the empty start guard.
    void ExpectCleanEnd(ChildProcess& running)
    {
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
        const std::string said = ReadText(output);
        for (const char* toolkitLine : {"assert", "lock file", "Error:"})
            EXPECT_EQ(said.find(toolkitLine), std::string::npos) << said;
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(InstanceFolder(), none))
            EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path()))
                << "left behind: " << entry.path();
    }

    const fs::path output = home.Root() / "lumora.out";
    const std::string photo = home.Photo("a.jpg");
};

struct Rhythm
{
    const char* name;
    std::vector<int> signals;
    milliseconds between;
};

std::vector<int> Burst(int rounds)
{
    std::vector<int> signals;
    for (int round = 0; round < rounds; ++round)
        signals.insert(signals.end(), {SIGTERM, SIGINT, SIGHUP});
    return signals;
}

// What `timeout`, the kill of a process group and the end of a desktop session send, and a user
// pressing Ctrl+C again and again.
TEST_F(StopSignalRoadTest, PairsAndBurstsOfStopSignalsEndTheProgram)
{
    const Rhythm rhythms[] = {
        {"TERM then TERM", {SIGTERM, SIGTERM}, milliseconds(0)},
        {"TERM then HUP", {SIGTERM, SIGHUP}, milliseconds(0)},
        {"INT then TERM", {SIGINT, SIGTERM}, milliseconds(0)},
        {"a burst of ninety", Burst(30), milliseconds(0)},
        {"INT every 30 ms", std::vector<int>(10, SIGINT), milliseconds(30)},
    };
    for (const Rhythm& rhythm : rhythms)
    {
        SCOPED_TRACE(rhythm.name);
        auto running = StartWithWindow({LUMORA_EXECUTABLE});
        for (const int signal : rhythm.signals)
        {
            kill(running->Pid(), signal);
            std::this_thread::sleep_for(rhythm.between);
        }
        ExpectCleanEnd(*running);
    }
}

// Cleaners of the temporary folder remove the files of programs left running for days. The lock
// file gone, a Cancel or a stop ends the program as ever; a lock file another start made under the
// name since is not the program's to remove.
TEST_F(StopSignalRoadTest, ALockFileTakenAwayIsNoErrorAtTheEnd)
{
    for (const bool anotherLockSince : {false, true})
        for (const char* end : {"SIGTERM", "Escape"})
        {
            SCOPED_TRACE(testing::Message() << end << (anotherLockSince ? ", another lock since" : ""));
            auto running = StartWithWindow({LUMORA_EXECUTABLE});
            ASSERT_TRUE(fs::remove(LockFile())) << "the lock file is where the test looks";
            if (anotherLockSince)
            {
                std::ofstream(LockFile()) << "1";
                fs::permissions(LockFile(), fs::perms::owner_read | fs::perms::owner_write);
            }
            if (std::string(end) == "SIGTERM")
                kill(running->Pid(), SIGTERM);
            else
            {
                const std::string window = VisibleWindowOf(home.Root(), *running, "Lumora 2");
                // A key may come before the window took the focus: pressed until the program ends.
                WaitUntil(
                    [&]
                    {
                        RunXDoTool(home.Root(), "windowfocus --sync " + window + " key Escape");
                        return running->Wait(std::chrono::seconds(2)).has_value();
                    });
            }
            if (anotherLockSince)
            {
                EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
                EXPECT_EQ(ReadText(LockFile()), "1") << "another start's lock is left alone";
                fs::remove(LockFile());
            }
            ExpectCleanEnd(*running);
        }
}

// From the moment the program hears stops, the first thing it does, a stop at any moment of its
// start ends it cleanly, however far the start has come: while the window program's libraries
// load, before the toolkit, before the lock, before the window, with the window up. The moments of
// the three signals interleave.
TEST_F(StopSignalRoadTest, AStopAtAnyMomentOfTheStartEndsItCleanly)
{
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    constexpr int kTrials = 30;
    for (int trial = 0; trial < kTrials; ++trial)
    {
        const int signal = kSignals[trial % 3];
        const milliseconds moment(trial * 1500 / (kTrials - 1));
        SCOPED_TRACE(testing::Message() << strsignal(signal) << " " << moment.count() << " ms in");
        ChildProcess running({LUMORA_EXECUTABLE, photo}, output);
        ASSERT_TRUE(WaitUntil([&] { return Hears(running.Pid(), signal) || running.ExitCode(); }, kStartUp))
            << ReadText(output);
        std::this_thread::sleep_for(moment);
        kill(running.Pid(), signal);
        ExpectCleanEnd(running);
        // A stop unanswered once would be unanswered at each trial: the first failure ends the test
        // within a deadline of its own, not the trials' sum.
        if (HasFailure())
            return;
    }
}

// A second start stopped while it hands its photo over ends with 0, whatever became of the photo,
// and leaves the running window as it was.
TEST_F(StopSignalRoadTest, AStoppedSecondStartEndsWithZeroAndLeavesTheWindowAlone)
{
    auto first = StartWithWindow({LUMORA_EXECUTABLE});
    const std::string second = home.Photo("b.jpg");
    const fs::path secondOutput = home.Root() / "second.out";
    int trial = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        for (const milliseconds moment : {milliseconds(0), milliseconds(150), milliseconds(400)})
        {
            SCOPED_TRACE(testing::Message() << strsignal(signal) << " " << moment.count() << " ms in");
            ChildProcess again({LUMORA_EXECUTABLE, second}, secondOutput);
            ASSERT_TRUE(WaitUntil([&] { return Hears(again.Pid(), signal) || again.ExitCode(); }, kStartUp));
            std::this_thread::sleep_for(moment + milliseconds(++trial * 7));
            kill(again.Pid(), signal);
            EXPECT_EQ(again.Wait(kPatience), 0) << ReadText(secondOutput);
            EXPECT_FALSE(first->ExitCode()) << ReadText(output);
            EXPECT_TRUE(WindowShows(*first));
        }
    kill(first->Pid(), SIGTERM);
    ExpectCleanEnd(*first);
}

// Connections to the socket that its server has not accepted yet: a frozen one accepts none.
int WaitingConnections(const fs::path& socket)
{
    // Lines of "Num RefCount Protocol Flags Type St Inode Path"; the flag 00010000 marks the listener.
    std::ifstream sockets("/proc/net/unix");
    int waiting = 0;
    for (std::string line; std::getline(sockets, line);)
    {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, path;
        if (fields >> number >> references >> protocol >> flags >> type >> state >> inode >> path &&
            path == socket.string() && flags != "00010000")
            ++waiting;
    }
    return waiting;
}

// Freezes the program at a moment it holds no grab of the X server: frozen in one, it would keep
// every other client waiting, the toolkit of a second start among them. True once frozen so.
bool FreezeOutsideAGrab(ChildProcess& program, const fs::path& folder)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        kill(program.Pid(), SIGSTOP);
        if (!WaitUntil([&] { return program.Held(); }))
            return false;
        ChildProcess probe({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, folder / "probe.out");
        if (probe.Wait(std::chrono::seconds(2)))
            return true;
        kill(program.Pid(), SIGCONT);
        probe.Wait(kPatience);
    }
    return false;
}

// The program started the way a user's system may start it: with SIGTERM blocked.
std::unique_ptr<ChildProcess> StartWithSigtermBlocked(const std::vector<std::string>& command,
                                                      const fs::path& output)
{
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &term, &before);
    auto started = std::make_unique<ChildProcess>(command, output);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

// A second start stopped while it waits for a frozen running instance to acknowledge its
// connection ends with 0 and says nothing: the cut wait is no dropped connection. A SIGTERM it was
// started with blocked is no stop: it ends at the answer's deadline with 1, naming its photo.
TEST_F(StopSignalRoadTest, ASecondStartStoppedWhileTheRunningInstanceIsFrozenEndsSayingNothing)
{
    const std::string photo = home.Photo("b.jpg");
    const struct
    {
        const char* what;
        bool blocked;
        int exitCode;
        std::string said;
    } cases[] = {
        {"a stop it hears", false, 0, ""},
        {"a stop it was started with blocked", true, 1,
         "lumora: the running instance does not answer; not handed over:\n  " + photo + "\n"},
    };
    auto first = StartWithWindow({LUMORA_EXECUTABLE});
    const fs::path socket = LockFile().string() + ".socket";
    const fs::path secondOutput = home.Root() / "second.out";
    ASSERT_TRUE(FreezeOutsideAGrab(*first, home.Root()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The frozen instance keeps the connections of the starts before in its queue.
        const int waitingBefore = WaitingConnections(socket);
        const std::vector<std::string> command{LUMORA_EXECUTABLE, photo};
        const auto again = c.blocked ? StartWithSigtermBlocked(command, secondOutput)
                                     : std::make_unique<ChildProcess>(command, secondOutput);
        // Its look at the lock makes one connection, its hand-over the next, and sends its connect.
        EXPECT_TRUE(WaitUntil(
            [&] { return WaitingConnections(socket) >= waitingBefore + 2 || again->ExitCode(); }, kStartUp));
        kill(again->Pid(), SIGTERM);
        EXPECT_EQ(again->Wait(kPatience), c.exitCode);
        EXPECT_EQ(ReadText(secondOutput), c.said);
    }
    kill(first->Pid(), SIGCONT);
    EXPECT_FALSE(first->ExitCode()) << ReadText(output);
    kill(first->Pid(), SIGTERM);
    ExpectCleanEnd(*first);
}

// Under nohup a closed terminal leaves the window and its edits alone, and so does Ctrl+C for a job
// a shell without job control started in the background. The window still takes a hand-over after
// the signal, and ends at a stop it hears.
TEST_F(StopSignalRoadTest, AStopSignalIgnoredAtTheStartStaysIgnored)
{
    struct Ignoring
    {
        const char* name;
        std::vector<std::string> command;
        int signal;
    };
    const Ignoring cases[] = {
        {"nohup", {"nohup", LUMORA_EXECUTABLE}, SIGHUP},
        {"a background job", {"sh", "-c", "trap '' INT; exec \"$0\" \"$@\"", LUMORA_EXECUTABLE}, SIGINT},
    };
    const std::string second = home.Photo("b.jpg");
    for (const Ignoring& ignoring : cases)
    {
        SCOPED_TRACE(ignoring.name);
        auto running = StartWithWindow(ignoring.command);
        kill(running->Pid(), ignoring.signal);
        ChildProcess again({LUMORA_EXECUTABLE, second}, home.Root() / "second.out");
        EXPECT_EQ(again.Wait(kPatience), 0) << ReadText(home.Root() / "second.out");
        EXPECT_FALSE(running->ExitCode()) << ReadText(output);
        EXPECT_TRUE(WindowShows(*running));
        kill(running->Pid(), SIGTERM);
        ExpectCleanEnd(*running);
    }
}

} // namespace
