// The real program driven from outside, as a user would, by keys synthesised with xdotool.
#include "app/tests/AppTestHome.h"
#include "app/tests/ChildProcess.h"
#include "app/tests/PrivateDisplay.h"
#include "mainwindow/PerformanceLog.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds time = std::chrono::seconds(10))
{
    const auto until = Clock::now() + time;
    while (!condition())
    {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    // Runs xdotool and gives its output.
    std::string XDoTool(const std::string& arguments)
    {
        const fs::path output = home.Root() / "xdotool.out";
        ChildProcess tool({"sh", "-c", "xdotool " + arguments}, output);
        tool.Wait(std::chrono::seconds(10));
        return ReadText(output);
    }
    // The process's visible windows named as the main window.
    std::vector<std::string> MainWindows(const ChildProcess& process)
    {
        std::istringstream ids(XDoTool("search --all --onlyvisible --pid " + std::to_string(process.Pid()) +
                                       " --name '^Lumora 2$'"));
        std::vector<std::string> windows;
        for (std::string id; ids >> id;)
            windows.push_back(id);
        return windows;
    }

    // The working-copy folders in the temporary directory that hold a copy.
    std::vector<fs::path> WorkingCopyFolders()
    {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(home.Root() / "tmp"))
            if (entry.is_directory() && !fs::is_empty(entry.path()))
                folders.push_back(entry.path());
        return folders;
    }

    // The program started on the paths, once its window is up and the copy of a photograph made.
    std::unique_ptr<ChildProcess> StartOn(const std::vector<std::string>& paths, const fs::path& output)
    {
        std::vector<std::string> arguments{LUMORA_EXECUTABLE};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        auto running = std::make_unique<ChildProcess>(arguments, output);
        EXPECT_TRUE(Eventually([&] { return MainWindows(*running).size() == 1; }, std::chrono::seconds(30)))
            << "the window opens";
        EXPECT_TRUE(Eventually([&] { return !WorkingCopyFolders().empty(); })) << "the working copy is made";
        return running;
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
};

// A kill, Ctrl+C in the terminal or a closed session is a Cancel: files untouched, nothing left,
// whether the report of the missing file is on show yet or not.
TEST_F(EndToEndTest, StopSignalsCancelAndLeaveNothingBehind)
{
    const std::string photo = home.Photo("a.jpg");
    const std::string missing = (home.Root() / "missing.jpg").string();
    const auto bytes = imaging::testing::ReadBytes(photo);
    const fs::path instanceFolder = home.Root() / "runtime" / "lumora";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signal));
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo, missing}, output);
        kill(running->Pid(), signal);
        EXPECT_EQ(running->Wait(std::chrono::seconds(20)), 0) << ReadText(output);
        EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
        EXPECT_TRUE(fs::is_empty(home.Root() / "tmp")) << "working copies left behind";
        for (const auto& entry : fs::directory_iterator(instanceFolder))
            EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path()))
                << "left behind: " << entry.path();
    }
}

// A run killed outright cannot clean up: the next start removes its working copies.
TEST_F(EndToEndTest, AStartRemovesTheWorkingCopiesOfAKilledRun)
{
    const std::string photo = home.Photo("a.jpg");
    auto killed = StartOn({photo}, home.Root() / "killed.out");
    const std::vector<fs::path> left = WorkingCopyFolders();
    kill(killed->Pid(), SIGKILL);
    EXPECT_EQ(killed->Wait(std::chrono::seconds(10)), 128 + SIGKILL);
    ASSERT_EQ(WorkingCopyFolders(), left);

    ChildProcess next({LUMORA_EXECUTABLE}, home.Root() / "next.out");
    EXPECT_TRUE(Eventually([&] { return MainWindows(next).size() == 1; }, std::chrono::seconds(30)))
        << "the window opens";
    for (const fs::path& folder : left)
        EXPECT_FALSE(fs::exists(folder)) << folder;
    kill(next.Pid(), SIGTERM);
    EXPECT_EQ(next.Wait(std::chrono::seconds(20)), 0) << ReadText(home.Root() / "next.out");
}

TEST_F(EndToEndTest, ASecondStartHandsOverAndEscapeLeavesTheFilesAsTheyWere)
{
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const auto firstBytes = imaging::testing::ReadBytes(first);
    const auto secondBytes = imaging::testing::ReadBytes(second);

    ChildProcess running({LUMORA_EXECUTABLE, first}, home.Root() / "first.out");
    ASSERT_TRUE(running.Started());
    std::vector<std::string> windows;
    ASSERT_TRUE(
        Eventually([&] { return (windows = MainWindows(running)).size() == 1; }, std::chrono::seconds(30)))
        << "the window opens";

    ChildProcess again({LUMORA_EXECUTABLE, second}, home.Root() / "second.out");
    EXPECT_EQ(again.Wait(std::chrono::seconds(5)), 0) << ReadText(home.Root() / "second.out");
    EXPECT_EQ(MainWindows(running), windows) << "one window, the running one";

    // The window moves to the handed-over image once it is loaded; M names the current one.
    EXPECT_TRUE(Eventually(
        [&]
        {
            XDoTool("windowfocus --sync " + windows[0] + " key m");
            return ReadText(PerformanceLogPath()).find("Filename: b.jpg") != std::string::npos;
        }))
        << ReadText(PerformanceLogPath());

    // Keys go to the focused window; the first Escape may come before the window took the focus.
    std::optional<int> exitCode;
    for (int attempt = 0; attempt < 5 && !exitCode; ++attempt)
    {
        XDoTool("windowfocus --sync " + windows[0] + " key Escape");
        exitCode = running.Wait(std::chrono::seconds(2));
    }
    EXPECT_EQ(exitCode, 0) << ReadText(home.Root() / "first.out");
    EXPECT_EQ(imaging::testing::ReadBytes(first), firstBytes);
    EXPECT_EQ(imaging::testing::ReadBytes(second), secondBytes);
    EXPECT_TRUE(fs::is_empty(home.Root() / "tmp")) << "working copies left behind";
}
} // namespace
