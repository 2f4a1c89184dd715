// The real program driven from outside, as a user would, by keys and clicks synthesised with
// xdotool, and seen through grabs of its screen.
#include "app/tests/AppTestHome.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ScreenGrab.h"
#include "app/tests/XDoTool.h"
#include "mainwindow/PerformanceLog.h"
#include "platform/config/SettingsConfig.h"
#include "platform/instance/HandOverClient.h"
#include "platform/instance/tests/RawPeer.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/utils.h>

namespace
{
namespace fs = std::filesystem;

// A start under the sanitizers on a loaded machine takes well over ten seconds.
constexpr std::chrono::seconds kStartUp{60};

class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    // Runs xdotool and gives its output.
    std::string XDoTool(const std::string& arguments) { return RunXDoTool(home.Root(), arguments); }
    // The process's visible windows named as the main window.
    std::vector<std::string> MainWindows(const ChildProcess& process)
    {
        return VisibleWindowsOf(home.Root(), process, "^Lumora 2$");
    }

    // Waits until the process shows its one main window; says why not when it does not.
    ::testing::AssertionResult WindowOpens(ChildProcess& process, const fs::path& output,
                                           std::vector<std::string>& windows)
    {
        if (WaitUntil([&] { return (windows = MainWindows(process)).size() == 1; }, kStartUp, BetweenLooks))
            return ::testing::AssertionSuccess();
        const std::optional<int> ended = process.ExitCode();
        return ::testing::AssertionFailure()
               << "no window, "
               << (ended ? "ended with " + std::to_string(*ended) : std::string("still running"))
               << "; its output:\n"
               << ReadText(output);
    }

    // The key in the window until the program ends; its exit code, if it did.
    std::optional<int> PressUntilTheEnd(ChildProcess& process, const std::string& window,
                                        const std::string& key)
    {
        // Keys go to the focused window; a key may come before the window took the focus, so it is
        // pressed again now and then until the program ends.
        std::optional<int> exitCode;
        WaitUntil(
            [&]
            {
                XDoTool("windowfocus --sync " + window + " key " + key);
                return (exitCode = process.Wait(std::chrono::seconds(2))).has_value();
            });
        return exitCode;
    }

    std::optional<int> CloseWithEscape(ChildProcess& process, const std::string& window)
    {
        return PressUntilTheEnd(process, window, "Escape");
    }

    // The key in the window until the process shows its error box; that box, if it did.
    std::string PressUntilAnErrorShows(const ChildProcess& process, const std::string& window,
                                       const std::string& key)
    {
        std::string box;
        WaitUntil(
            [&]
            {
                if ((box = VisibleWindow(process, "Error")).empty())
                    XDoTool("windowfocus --sync " + window + " key " + key);
                return WaitUntil([&] { return !(box = VisibleWindow(process, "Error")).empty(); },
                                 std::chrono::seconds(2), BetweenLooks);
            });
        return box;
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
    std::unique_ptr<ChildProcess> StartOn(const std::vector<std::string>& paths, const fs::path& output,
                                          const ChildProcess::Environment& environment = {})
    {
        std::vector<std::string> arguments{LUMORA_EXECUTABLE};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        auto running = std::make_unique<ChildProcess>(arguments, output, environment);
        std::vector<std::string> windows;
        EXPECT_TRUE(WindowOpens(*running, output, windows));
        EXPECT_TRUE(WaitUntil([&] { return !WorkingCopyFolders().empty(); }, kPatience, BetweenLooks))
            << "the working copy is made";
        return running;
    }

    // Where the window lies on the screen.
    wxRect GeometryOf(const std::string& window)
    {
        return PlaceFromGeometry(XDoTool("getwindowgeometry --shell " + window));
    }

    // The private screen as the user sees it; empty when it could not be had.
    Screen Grab() { return GrabScreen(home.Root()); }

    void ClickAt(const std::string& window, int x, int y)
    {
        XDoTool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                " click 1");
    }

    // The process's visible window of that name; empty when there is none.
    std::string VisibleWindow(const ChildProcess& process, const std::string& name)
    {
        return VisibleWindowOf(home.Root(), process, name);
    }

    // Whether a combo box's list hangs open under the point of its window: a window of the
    // process's own, taller than a tooltip, that starts just below the point.
    bool ListOpenAt(const ChildProcess& process, const std::string& window, int x, int y)
    {
        const wxRect owner = GeometryOf(window);
        const int screenX = owner.x + x, screenY = owner.y + y;
        for (const std::string& id : VisibleWindowsOf(home.Root(), process, ""))
        {
            const wxRect list = GeometryOf(id);
            if (list.x <= screenX && screenX < list.x + list.width && list.y > screenY - 20 &&
                list.y < screenY + 30 && list.height > 50)
                return true;
        }
        return false;
    }

    // Clicks at the point until what the click opens shows: a click on a window still starting
    // can go unanswered.
    bool ClickUntil(const std::string& window, int x, int y, const std::function<bool()>& opened)
    {
        return WaitUntil(
            [&]
            {
                ClickAt(window, x, y);
                return WaitUntil(opened, std::chrono::seconds(5), BetweenLooks);
            });
    }

    bool OpenList(const ChildProcess& process, const std::string& window, int x, int y)
    {
        return ClickUntil(window, x, y, [&] { return ListOpenAt(process, window, x, y); });
    }

    // Opens the Settings dialog from the main window's Settings button, left in its bottom bar.
    std::string OpenSettings(const ChildProcess& process, const std::string& window)
    {
        std::string dialog;
        ClickUntil(window, 116, GeometryOf(window).height - 24,
                   [&] { return !(dialog = VisibleWindow(process, "Settings")).empty(); });
        return dialog;
    }

    // Where the program serves hand-overs: the home's stand-in for the instance root.
    fs::path InstanceFolder() const
    {
        return home.Root() / "instance" / ("lumora-" + std::to_string(geteuid()));
    }

    std::string SocketPath() const
    {
        return (InstanceFolder() / ("Lumora-" + wxGetUserId().utf8_string() + ".socket")).string();
    }

    // Holds the program's main thread where it holds nothing the hand-over server's threads need: a
    // stop may land inside an allocation, whose lock the server's next thread would then wait for.
    // A connection the server still acknowledges in a start's time for it tells that it does not.
    // True once held so.
    bool HoldWindowThread(ChildProcess& running)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            int status = 0;
            if (ptrace(PTRACE_INTERRUPT, running.Pid(), nullptr, nullptr) != 0 ||
                waitpid(running.Pid(), &status, __WALL) != running.Pid() || !WIFSTOPPED(status))
                return false;
            instance_testing::RawPeer probe(SocketPath());
            probe.Send(instance_testing::Connect());
            if (probe.Receive(1, std::chrono::milliseconds(instance::HandOverTiming{}.answerMs)) == "\x0a")
                return true;
            ptrace(PTRACE_CONT, running.Pid(), nullptr, nullptr);
            probe.Receive(1);
        }
        return false;
    }

    // Hands the photo over from a second start while the program's main thread, the window's, is held
    // as a long job on it would hold it; the hand-over server's threads run on. The start's exit code,
    // once it has said that it waits and the window goes on; it says nothing else, no closing
    // instance above all, as a start that stopped waiting too soon would.
    std::optional<int> HandOverWhileHeld(ChildProcess& running, const std::string& photo)
    {
        if (ptrace(PTRACE_SEIZE, running.Pid(), nullptr, nullptr) != 0)
        {
            ADD_FAILURE() << "no ptrace here to hold the window's thread";
            return std::nullopt;
        }
        if (!HoldWindowThread(running))
            ADD_FAILURE() << "the window's thread was not held";
        const fs::path output = home.Root() / "second.out";
        ChildProcess again({LUMORA_EXECUTABLE, photo}, output);
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadText(output).find("busy; waiting") != std::string::npos || again.ExitCode(); },
            kStartUp))
            << "told to wait";
        EXPECT_EQ(ptrace(PTRACE_DETACH, running.Pid(), nullptr, nullptr), 0);
        const std::optional<int> exitCode = again.Wait(kStartUp);
        EXPECT_EQ(ReadText(output), "lumora: the running instance is busy; waiting for its answer\n");
        return exitCode;
    }

    // Waits until the window shows the photo of that name, once it is loaded; M names the current one.
    ::testing::AssertionResult Shows(const std::string& window, const std::string& name)
    {
        if (WaitUntil(
                [&]
                {
                    XDoTool("windowfocus --sync " + window + " key m");
                    return ReadText(PerformanceLogPath()).find("Filename: " + name) != std::string::npos;
                },
                kPatience, BetweenLooks))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is not shown; the log:\n"
                                             << ReadText(PerformanceLogPath());
    }

    // The program started on the photo, once its window shows it.
    std::unique_ptr<ChildProcess> ShowingOne(const std::string& photo, std::vector<std::string>& windows)
    {
        const fs::path output = home.Root() / "first.out";
        auto running =
            std::make_unique<ChildProcess>(std::vector<std::string>{LUMORA_EXECUTABLE, photo}, output);
        EXPECT_TRUE(WindowOpens(*running, output, windows));
        // The hand-over waits a second at most for each answer: under a sanitizer the first image's
        // filtering can keep the running window from answering for longer than that.
        EXPECT_TRUE(
            WaitUntil([] { return ReadText(PerformanceLogPath()).find("Start Idle") != std::string::npos; },
                      kPatience, BetweenLooks))
            << "the photo is shown";
        return running;
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
};

// One colour, far from any of the window's own.
constexpr uint8_t PhotoColour[3] = {40, 170, 90};

std::string FlatPhoto(const AppTestHome& home, const std::string& name)
{
    const std::string path = (home.Root() / "photos" / name).string();
    imaging::testing::JpegFixture jpeg;
    jpeg.width = 640;
    jpeg.height = 480;
    for (uint32_t i = 0; i < jpeg.width * jpeg.height; ++i)
        jpeg.pixels.insert(jpeg.pixels.end(), PhotoColour, PhotoColour + 3);
    imaging::testing::WriteJpeg(path, jpeg);
    return path;
}

// How many times the photograph lies on one column of the window's left part, where the main
// preview is: the most runs of its colour, 40 pixels long or more, that one column holds.
int PhotoRunsDown(const Screen& screen, int left, int right, int top, int bottom)
{
    auto isPhoto = [&](int x, int y)
    {
        const uint8_t* pixel = &screen.rgb[(size_t(y) * size_t(screen.width) + size_t(x)) * 3];
        for (int k = 0; k < 3; ++k)
            if (std::abs(pixel[k] - PhotoColour[k]) > 16)
                return false;
        return true;
    };
    int most = 0;
    for (int x = std::max(left, 0); x < std::min(right, screen.width); x += 4)
    {
        int runs = 0, length = 0;
        for (int y = std::max(top, 0); y <= std::min(bottom, screen.height); ++y)
        {
            if (y < std::min(bottom, screen.height) && isPhoto(x, y))
                ++length;
            else
            {
                runs += length >= 40 ? 1 : 0;
                length = 0;
            }
        }
        most = std::max(most, runs);
    }
    return most;
}

// A portrait as a camera stores it: lying on its side with orientation 6, so that upright its top
// half is red and its bottom half blue.
std::string Portrait(const AppTestHome& home)
{
    const std::string path = (home.Root() / "photos" / "portrait.jpg").string();
    imaging::testing::JpegFixture jpeg;
    jpeg.width = 450;
    jpeg.height = 300;
    for (uint32_t y = 0; y < jpeg.height; ++y)
        for (uint32_t x = 0; x < jpeg.width; ++x)
        {
            const bool red = x < jpeg.width / 2;
            jpeg.pixels.insert(jpeg.pixels.end(), {uint8_t(red ? 230 : 20), 20, uint8_t(red ? 20 : 230)});
        }
    imaging::testing::WriteJpeg(path, jpeg);
    imaging::testing::MetadataFixture metadata;
    metadata.orientation = 6;
    imaging::testing::AddMetadata(path, metadata);
    return path;
}

// Where the red and the blue of a screen grab lie: their mean positions and how many there are.
struct ColourPlaces
{
    double redX = 0, redY = 0, blueX = 0, blueY = 0;
    int reds = 0, blues = 0;

    // The red above the blue, rather than beside it.
    bool RedAboveBlue() const
    {
        return reds > 1000 && blues > 1000 && blueY - redY > 20 && std::abs(blueX - redX) < blueY - redY;
    }
};

ColourPlaces FindColours(const Screen& screen)
{
    ColourPlaces places;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
        {
            const uint8_t* pixel = &screen.rgb[(size_t(y) * size_t(screen.width) + size_t(x)) * 3];
            if (pixel[0] > 170 && pixel[1] < 80 && pixel[2] < 80)
            {
                places.redX += x, places.redY += y;
                ++places.reds;
            }
            else if (pixel[2] > 170 && pixel[0] < 80 && pixel[1] < 80)
            {
                places.blueX += x, places.blueY += y;
                ++places.blues;
            }
        }
    if (places.reds > 0)
        places.redX /= places.reds, places.redY /= places.reds;
    if (places.blues > 0)
        places.blueX /= places.blues, places.blueY /= places.blues;
    return places;
}

// A kill, Ctrl+C in the terminal or a closed session is a Cancel: files untouched, nothing left,
// whether the report of the missing file is on show yet or not.
TEST_F(EndToEndTest, StopSignalsCancelAndLeaveNothingBehind)
{
    const std::string photo = home.Photo("a.jpg");
    const std::string missing = (home.Root() / "missing.jpg").string();
    const auto bytes = imaging::testing::ReadBytes(photo);
    const fs::path instanceFolder = InstanceFolder();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signal));
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo, missing}, output);
        kill(running->Pid(), signal);
        EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
        EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
        for (const auto& entry : fs::directory_iterator(instanceFolder))
            EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path()))
                << "left behind: " << entry.path();
    }
}

// Once the photo is shown and the window has nothing to do, a stop signal still ends the program.
TEST_F(EndToEndTest, AStopSignalEndsTheProgramOnceItsPhotoIsShown)
{
    const std::string photo = home.Photo("a.jpg");
    const fs::path output = home.Root() / "lumora.out";
    auto running = StartOn({photo}, output);
    ASSERT_TRUE(WaitUntil([]
                          { return ReadText(PerformanceLogPath()).find("Start Idle") != std::string::npos; },
                          kPatience, BetweenLooks))
        << "a.jpg is shown";
    kill(running->Pid(), SIGTERM);
    EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}

// A stop while the photo still loads leaves the load at once: a stop signal or Escape ends the
// program within moments, long before the load would have ended, leaving nothing behind. Every
// stop signal takes the signal's road to the window's Cancel, which SIGTERM stands for here.
TEST_F(EndToEndTest, AStopDuringASlowLoadEndsTheProgramAtOnce)
{
    const std::string photo = home.SlowPhoto(9000);
    const auto bytes = imaging::testing::ReadBytes(photo);
    const fs::path instanceFolder = InstanceFolder();
    for (const char* stop : {"SIGTERM", "Escape"})
    {
        SCOPED_TRACE(stop);
        fs::remove(PerformanceLogPath());
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo}, output);
        const std::vector<std::string> windows = MainWindows(*running);
        ASSERT_EQ(windows.size(), 1u);
        const std::string stopName = stop;
        if (stopName != "Escape")
            kill(running->Pid(), SIGTERM);
        // A key pressed before the window takes keys is lost, as a user's would be, who presses again.
        // The wait leaves room for a loaded machine: that the photo was never shown tells that the stop,
        // not the load's end, ended the program.
        std::optional<int> ended;
        for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
             !ended && std::chrono::steady_clock::now() < deadline;)
        {
            if (stopName == "Escape")
                XDoTool("windowfocus --sync " + windows[0] + " key Escape");
            ended = running->Wait(std::chrono::seconds(5));
        }
        EXPECT_EQ(ended, 0) << "ended; " << ReadText(output);
        if (!running->ExitCode())
        {
            kill(running->Pid(), SIGKILL);
            running->Wait(kPatience);
            continue;
        }
        EXPECT_EQ(ReadText(PerformanceLogPath()).find("Start Idle"), std::string::npos)
            << "the photo was still loading when the stop came";
        EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
        for (const auto& entry : fs::directory_iterator(instanceFolder))
            EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path()))
                << "left behind: " << entry.path();
    }
}

// Where the drop-down lists lie in their windows: the zoom at start of the Settings' first page,
// and the channel list of the levels and curves in the main window's right column.
constexpr int kZoomListX = 382, kZoomListY = 113;
constexpr int kChannelListFromRight = 214, kChannelListY = 480;

// A stop signal while the Settings are open, changed or not, is a Cancel: the program ends within
// moments, no toolkit assertion comes, and neither the settings nor the photo change.
TEST_F(EndToEndTest, AStopSignalWhileTheSettingsAreOpenIsACancel)
{
    const std::string photo = home.Photo("a.jpg");
    const auto bytes = imaging::testing::ReadBytes(photo);
    const fs::path settings = platform::config::SettingsConfigPath();
    const struct
    {
        int signal;
        bool changed;
    } cases[] = {{SIGTERM, false}, {SIGINT, true}, {SIGHUP, true}};
    for (const auto& stopCase : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << strsignal(stopCase.signal) << (stopCase.changed ? ", changed" : ""));
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo}, output);
        const std::vector<std::string> windows = MainWindows(*running);
        ASSERT_EQ(windows.size(), 1u);
        const std::string dialog = OpenSettings(*running, windows[0]);
        ASSERT_FALSE(dialog.empty()) << "the Settings open";
        if (stopCase.changed)
        {
            // Up from "Last used" and Enter: another zoom at start.
            ASSERT_TRUE(OpenList(*running, dialog, kZoomListX, kZoomListY));
            XDoTool("key Up Return");
            ASSERT_TRUE(WaitUntil([&] { return !ListOpenAt(*running, dialog, kZoomListX, kZoomListY); },
                                  kPatience, BetweenLooks));
        }
        kill(running->Pid(), stopCase.signal);
        EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
        EXPECT_EQ(ReadText(output).find("assert"), std::string::npos) << ReadText(output);
        for (const char* key : {"ZoomDefault", "PreviewModeDefault", "AppearanceDefault", "CPSizeDefault"})
            EXPECT_EQ(ReadText(settings).find(key), std::string::npos) << key;
        EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
    }
}

// Escape in an open drop-down list closes the list only; a stop signal closes it before its
// window goes. Either way the program ends on the next stop, and the terminal gets nothing of the
// toolkit's: no assertion, and no debug or trace line, even for a user whose environment asks the
// toolkit to trace the focus.
TEST_F(EndToEndTest, AnOpenListClosesBeforeItsWindowWhetherEscapeOrAStopSignalComes)
{
    const std::string photo = home.Photo("a.jpg");
    const struct
    {
        const char* name;
        bool inSettings;
        bool escape;
    } cases[] = {
        {"Settings, Escape", true, true},
        {"Settings, stop signal", true, false},
        {"main window, Escape", false, true},
        {"main window, stop signal", false, false},
    };
    for (const auto& listCase : cases)
    {
        SCOPED_TRACE(listCase.name);
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo}, output, {{"WXTRACE", "focus"}});
        const std::vector<std::string> windows = MainWindows(*running);
        ASSERT_EQ(windows.size(), 1u);
        std::string owner = windows[0];
        int x = GeometryOf(owner).width - kChannelListFromRight, y = kChannelListY;
        if (listCase.inSettings)
        {
            owner = OpenSettings(*running, windows[0]);
            ASSERT_FALSE(owner.empty()) << "the Settings open";
            x = kZoomListX, y = kZoomListY;
        }
        ASSERT_TRUE(OpenList(*running, owner, x, y)) << "the list opens";
        if (listCase.escape)
        {
            XDoTool("key Escape");
            EXPECT_TRUE(
                WaitUntil([&] { return !ListOpenAt(*running, owner, x, y); }, kPatience, BetweenLooks));
            EXPECT_FALSE(running->ExitCode().has_value()) << ReadText(output);
            EXPECT_EQ(MainWindows(*running), windows);
            if (listCase.inSettings)
            {
                EXPECT_EQ(VisibleWindow(*running, "Settings"), owner) << "the Settings stay open";
                XDoTool("key Escape");
                EXPECT_TRUE(WaitUntil([&] { return VisibleWindow(*running, "Settings").empty(); }, kPatience,
                                      BetweenLooks));
            }
        }
        kill(running->Pid(), SIGTERM);
        EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
        const std::string said = ReadText(output);
        for (const char* toolkitLine : {"assert", "Debug:", "Trace:"})
            EXPECT_EQ(said.find(toolkitLine), std::string::npos) << said;
    }
}

// A stop that comes while the program starts, once it serves hand-overs and before its window is
// up, is a Cancel as soon as the events run: it leaves nothing behind.
TEST_F(EndToEndTest, AStopDuringStartUpIsACancel)
{
    const std::string photo = home.Photo("a.jpg");
    const fs::path instanceFolder = InstanceFolder();
    const fs::path output = home.Root() / "lumora.out";
    ChildProcess running({LUMORA_EXECUTABLE, photo}, output);
    const auto serving = [&]
    {
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(instanceFolder, missing))
            if (entry.is_socket())
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(serving, kStartUp)) << ReadText(output);
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
    for (const auto& entry : fs::directory_iterator(instanceFolder))
        EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path())) << "left behind: " << entry.path();
}

// Damaged settings: the window starts with defaults for what cannot be read, the user is told
// once in our own words rather than by the toolkit, a stop ends the program with the message on
// show, and the file stays as it was.
TEST_F(EndToEndTest, DamagedSettingsAreReportedOnceAndLeftAsTheyAre)
{
    const fs::path settings = platform::config::SettingsConfigPath();
    const std::string kept = ReadText(settings);
    const struct
    {
        const char* name;
        std::function<void()> damage;
        const char* reported;
    } cases[] = {
        {"lines the toolkit stops at",
         [&] { std::ofstream(settings, std::ios::app) << "=1\nShowLoupe=2\nZoom=99999999999\n[Grou\n"; },
         "line 3: a setting without a name"},
        {"a 5 MB line",
         [&] { std::ofstream(settings, std::ios::app) << "Caption=" << std::string(5 << 20, 'x') << "\n"; },
         "it is larger than 1024 KiB"},
        {"50000 groups",
         [&]
         {
             std::ofstream out(settings, std::ios::app);
             for (int i = 0; i < 50000; ++i)
                 out << "[G" << i << "]\nK=1\n";
         },
         "more than 1000 groups"},
        {"a folder",
         [&]
         {
             fs::remove(settings);
             fs::create_directories(settings / "inside");
         },
         "it is a folder, not a file"},
        {"a UTF-16 mark before the text, as some editors write",
         [&]
         {
             const std::string text = ReadText(settings);
             std::ofstream(settings, std::ios::binary) << "\xFF\xFE" << text;
         },
         "line 1: a byte-order mark at its start"},
    };
    const std::string photo = home.Photo("a.jpg");
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        settingsCase.damage();
        const std::string damaged = fs::is_regular_file(settings) ? ReadText(settings) : std::string();
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo}, output);
        EXPECT_TRUE(
            WaitUntil([&] { return !VisibleWindow(*running, "Error").empty(); }, kPatience, BetweenLooks))
            << "the message is shown";
        kill(running->Pid(), SIGTERM);
        EXPECT_EQ(running->Wait(kPatience), 0);
        const std::string said = ReadText(output);
        const size_t told = said.find("Some settings could not be read");
        EXPECT_NE(told, std::string::npos) << said;
        EXPECT_EQ(said.find("Some settings could not be read", told + 1), std::string::npos) << "told once";
        EXPECT_NE(said.find(settingsCase.reported), std::string::npos) << said;
        for (const char* toolkit : {"assert", "Warning:", "Error:"})
            EXPECT_EQ(said.find(toolkit), std::string::npos) << said;
        if (damaged.empty())
            EXPECT_TRUE(fs::is_directory(settings / "inside"));
        else
            EXPECT_EQ(ReadText(settings), damaged);
        fs::remove_all(settings);
        std::ofstream(settings) << kept;
    }
}

// A settings file that refuses its save is told of once, naming the cause, in a box of our own: at
// OK in Settings, or as the window closes. A stop at that box ends the program, leaving neither
// working copy nor socket, as Return does at the box of the close; the file stays as it was.
TEST_F(EndToEndTest, ASettingsFileThatRefusesItsSaveIsToldInOneBoxThatAStopAnswers)
{
    const fs::path settings = platform::config::SettingsConfigPath();
    const fs::path otherName = settings.string() + ".backup";
    const std::string kept = ReadText(settings);
    const auto mode = [](const fs::path& path, unsigned bits)
    { return [=] { fs::permissions(path, fs::perms(bits)); }; };
    enum class Road
    {
        OkInSettings,  // then a stop
        CloseAndStop,  // the window closed, then a stop
        CloseAndReturn // the window closed, then Return at the box
    };
    const struct
    {
        const char* name;
        std::function<void()> refuse, allow;
        const char* cause;
        Road road;
    } cases[] = {
        {"a write-protected file, OK in Settings", mode(settings, 0444), mode(settings, 0644),
         "write-protected", Road::OkInSettings},
        {"a write-protected folder, OK in Settings", mode(settings.parent_path(), 0555),
         mode(settings.parent_path(), 0700), "its folder is write-protected", Road::OkInSettings},
        {"a file with another name, OK in Settings", [&] { fs::create_hard_link(settings, otherName); },
         [&] { fs::remove(otherName); }, "other names (hard links)", Road::OkInSettings},
        {"a write-protected file, the window closed and stopped", mode(settings, 0444), mode(settings, 0644),
         "write-protected", Road::CloseAndStop},
        {"a write-protected folder, the window closed and stopped", mode(settings.parent_path(), 0555),
         mode(settings.parent_path(), 0700), "its folder is write-protected", Road::CloseAndStop},
        {"a write-protected file, the window closed and the box answered", mode(settings, 0444),
         mode(settings, 0644), "write-protected", Road::CloseAndReturn},
    };
    const std::string photo = home.Photo("a.jpg");
    for (const auto& refusal : cases)
    {
        SCOPED_TRACE(refusal.name);
        refusal.refuse();
        const fs::path output = home.Root() / "lumora.out";
        auto running = StartOn({photo}, output);
        const std::vector<std::string> windows = MainWindows(*running);
        ASSERT_EQ(windows.size(), 1u);
        std::string box;
        if (refusal.road == Road::OkInSettings)
        {
            const std::string settingsDialog = OpenSettings(*running, windows[0]);
            ASSERT_FALSE(settingsDialog.empty()) << "the Settings open";
            box = PressUntilAnErrorShows(*running, settingsDialog, "Return");
        }
        else
        {
            // A window of another size is a change to save.
            XDoTool("windowsize --sync " + windows[0] + " 1000 760");
            box = PressUntilAnErrorShows(*running, windows[0], "Escape");
        }
        EXPECT_FALSE(box.empty()) << ReadText(output);
        EXPECT_EQ(VisibleWindowsOf(home.Root(), *running, "^Error$").size(), 1u) << "one box";
        if (refusal.road == Road::CloseAndReturn)
            EXPECT_EQ(PressUntilTheEnd(*running, box, "Return"), 0) << ReadText(output);
        else
        {
            kill(running->Pid(), SIGTERM);
            EXPECT_EQ(running->Wait(kPatience), 0) << ReadText(output);
        }
        const std::string said = ReadText(output);
        const size_t told = said.find("The settings could not be saved.");
        EXPECT_NE(told, std::string::npos) << said;
        EXPECT_EQ(said.find("The settings could not be saved.", told + 1), std::string::npos) << "told once";
        EXPECT_NE(said.find(refusal.cause), std::string::npos) << said;
        for (const char* toolkit : {"assert", "Warning:", "Error:"})
            EXPECT_EQ(said.find(toolkit), std::string::npos) << said;
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
        for (const auto& entry : fs::directory_iterator(InstanceFolder()))
            EXPECT_TRUE(entry.is_regular_file() && fs::is_empty(entry.path()))
                << "left behind: " << entry.path();
        refusal.allow();
        EXPECT_EQ(ReadText(settings), kept);
    }
}

// A run killed outright cannot clean up: the next start removes its working copies.
TEST_F(EndToEndTest, AStartRemovesTheWorkingCopiesOfAKilledRun)
{
    const std::string photo = home.Photo("a.jpg");
    auto killed = StartOn({photo}, home.Root() / "killed.out");
    const std::vector<fs::path> left = WorkingCopyFolders();
    kill(killed->Pid(), SIGKILL);
    EXPECT_EQ(killed->Wait(kPatience), 128 + SIGKILL);
    ASSERT_EQ(WorkingCopyFolders(), left);

    ChildProcess next({LUMORA_EXECUTABLE}, home.Root() / "next.out");
    std::vector<std::string> windows;
    EXPECT_TRUE(WindowOpens(next, home.Root() / "next.out", windows));
    for (const fs::path& folder : left)
        EXPECT_FALSE(fs::exists(folder)) << folder;
    // On a loaded machine a first stop signal can come while the window is still starting and go
    // unanswered; it is asked again until the program ends.
    std::optional<int> exitCode;
    for (int attempt = 0; attempt < 4 && !exitCode; ++attempt)
    {
        kill(next.Pid(), SIGTERM);
        exitCode = next.Wait(kPatience);
    }
    EXPECT_EQ(exitCode, 0) << ReadText(home.Root() / "next.out");
}

// Another user took every folder the instance could meet in: the start says so once, in the
// program's own words rather than a dialog of the toolkit's, and its window runs on its own.
TEST_F(EndToEndTest, WithoutASingleInstanceTheStartSaysSoOnceAndRunsAlone)
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const fs::path instance = home.Root() / "instance";
    for (const fs::path& folder : {instance / ("lumora-" + std::to_string(geteuid())),
                                   instance / ".cache" / ("lumora-" + std::string(host))})
    {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
    }
    const fs::path output = home.Root() / "lumora.out";
    ChildProcess running({LUMORA_EXECUTABLE, home.Photo("a.jpg")}, output);
    std::vector<std::string> windows;
    ASSERT_TRUE(WindowOpens(running, output, windows));
    const std::string said = ReadText(output);
    const auto first = said.find("runs on its own");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("runs on its own", first + 1), std::string::npos) << said;
    EXPECT_EQ(CloseWithEscape(running, windows[0]), 0) << ReadText(output);
}

TEST_F(EndToEndTest, ASecondStartHandsOverAndEscapeLeavesTheFilesAsTheyWere)
{
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const auto firstBytes = imaging::testing::ReadBytes(first);
    const auto secondBytes = imaging::testing::ReadBytes(second);

    std::vector<std::string> windows;
    auto running = ShowingOne(first, windows);
    ASSERT_EQ(windows.size(), 1u);

    ChildProcess again({LUMORA_EXECUTABLE, second}, home.Root() / "second.out");
    EXPECT_EQ(again.Wait(kStartUp), 0) << ReadText(home.Root() / "second.out");
    EXPECT_EQ(MainWindows(*running), windows) << "one window, the running one";
    // The window moves to the handed-over image once it is loaded.
    EXPECT_TRUE(Shows(windows[0], "b.jpg"));

    EXPECT_EQ(CloseWithEscape(*running, windows[0]), 0) << ReadText(home.Root() / "first.out");
    EXPECT_EQ(imaging::testing::ReadBytes(first), firstBytes);
    EXPECT_EQ(imaging::testing::ReadBytes(second), secondBytes);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}

// The running window's thread is held, as a long job on it holds it: the second start waits for its
// verdict, says that it waits, and ends with 0 once the window has taken the photo, never reporting
// a failure for a photo that then opens.
TEST_F(EndToEndTest, ASecondStartWaitsForABusyWindowAndEndsAsItDecided)
{
    std::vector<std::string> windows;
    auto running = ShowingOne(home.Photo("a.jpg"), windows);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(HandOverWhileHeld(*running, home.Photo("b.jpg")), 0) << ReadText(home.Root() / "second.out");
    EXPECT_TRUE(Shows(windows[0], "b.jpg"));
    EXPECT_EQ(CloseWithEscape(*running, windows[0]), 0) << ReadText(home.Root() / "first.out");
}

// The window is built after the hand-overs are served: a second start meanwhile waits for it.
TEST_F(EndToEndTest, ASecondStartWaitsForAWindowStillBeingBuilt)
{
    const fs::path output = home.Root() / "first.out";
    ChildProcess running({LUMORA_EXECUTABLE, home.Photo("a.jpg")}, output);
    ASSERT_TRUE(WaitUntil([&] { return instance_testing::Listens(SocketPath()) || running.ExitCode(); }))
        << ReadText(output);
    {
        // The socket listens a moment before the thread that accepts on it runs: the window's
        // thread is held only once a connection is acknowledged.
        instance_testing::RawPeer peer(SocketPath());
        ASSERT_TRUE(peer.Send(instance_testing::Connect()));
        ASSERT_EQ(peer.Receive(1), "\x0a") << ReadText(output);
    }
    EXPECT_EQ(HandOverWhileHeld(running, home.Photo("b.jpg")), 0) << ReadText(home.Root() / "second.out");
    std::vector<std::string> windows;
    ASSERT_TRUE(WindowOpens(running, output, windows));
    EXPECT_TRUE(Shows(windows[0], "b.jpg"));
    EXPECT_EQ(CloseWithEscape(running, windows[0]), 0) << ReadText(output);
}

// Another user had taken the shared folder's name, so the running window serves in the user's own
// folder; once that user gives the name up, the next start still hands its photo to that window
// rather than opening a second one.
TEST_F(EndToEndTest, AStartAfterAnotherUserGaveUpTheSharedFolderJoinsTheRunningWindow)
{
    const fs::path shared = InstanceFolder();
    fs::create_directories(shared.parent_path());
    if (!fs::create_directory(shared) || chown(shared.c_str(), 65534, 65534) != 0 ||
        chmod(shared.c_str(), 0777) != 0)
        GTEST_SKIP() << "needs privileges to plant another user's folder";
    std::vector<std::string> windows;
    auto running = ShowingOne(home.Photo("a.jpg"), windows);
    ASSERT_EQ(windows.size(), 1u);
    fs::remove(shared);

    const fs::path output = home.Root() / "second.out";
    ChildProcess again({LUMORA_EXECUTABLE, home.Photo("b.jpg")}, output);
    EXPECT_EQ(again.Wait(kStartUp), 0) << ReadText(output);
    EXPECT_TRUE(MainWindows(again).empty()) << "a second window";
    EXPECT_TRUE(Shows(windows[0], "b.jpg"));
    EXPECT_EQ(CloseWithEscape(*running, windows[0]), 0) << ReadText(home.Root() / "first.out");
}

// Connections that never finish their connect, whether they say nothing or trickle it a byte at a
// time, hold every place the running instance gives: a real second start still gets one once they
// are dropped, and says nothing untrue meanwhile.
TEST_F(EndToEndTest, ASecondStartIsServedWhileConnectionsThatNeverConnectHoldTheHandOver)
{
    std::vector<std::string> windows;
    auto running = ShowingOne(home.Photo("a.jpg"), windows);
    ASSERT_EQ(windows.size(), 1u);

    for (const bool trickling : {false, true})
    {
        SCOPED_TRACE(trickling ? "trickling peers" : "silent peers");
        const instance_testing::UnconnectedPeers peers(SocketPath(), 8, trickling);
        const std::string name = trickling ? "c.jpg" : "b.jpg";
        const fs::path output = home.Root() / "second.out";
        ChildProcess again({LUMORA_EXECUTABLE, home.Photo(name)}, output);
        EXPECT_EQ(again.Wait(kStartUp), 0) << ReadText(output);
        EXPECT_EQ(ReadText(output), "");
        EXPECT_TRUE(Shows(windows[0], name));
    }
    EXPECT_EQ(CloseWithEscape(*running, windows[0]), 0) << ReadText(home.Root() / "first.out");
}

TEST_F(EndToEndTest, APortraitStoredOnItsSideIsShownUpright)
{
    const std::string photo = Portrait(home);
    const auto bytes = imaging::testing::ReadBytes(photo);
    ChildProcess running({LUMORA_EXECUTABLE, photo}, home.Root() / "lumora.out");
    ASSERT_TRUE(running.Started());
    std::vector<std::string> windows;
    ASSERT_TRUE(WindowOpens(running, home.Root() / "lumora.out", windows));

    // The screen as X holds it, until the photo is painted.
    ColourPlaces places;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            places = FindColours(Grab());
            return places.RedAboveBlue();
        },
        kPatience, BetweenLooks))
        << "red at " << places.redX << ", " << places.redY << " (" << places.reds << "), blue at "
        << places.blueX << ", " << places.blueY << " (" << places.blues << ")";

    EXPECT_EQ(CloseWithEscape(running, windows[0]), 0) << ReadText(home.Root() / "lumora.out");
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
}

// The split segment of the view bar, clicked as a user would, shows the photograph twice, one
// picture above the other for a photograph wider than high.
// A few bytes declaring 30000 × 30000 are refused in a message before any memory is taken for
// 2.7 GB of pixels, and the file stays: Huffman-coded ones come in on their header alone and their
// load proves the size; arithmetic-coded ones, which no data proves, at once for their budget.
TEST_F(EndToEndTest, AForgedSizeIsRefusedWithoutTakingItsMemory)
{
    for (const bool arithmetic : {false, true})
    {
        SCOPED_TRACE(arithmetic ? "arithmetic-coded" : "Huffman-coded");
        const std::string forged = (home.Root() / "photos" / "forged.jpg").string();
        imaging::testing::WriteJpeg(forged, {.arithmetic = arithmetic});
        imaging::testing::DeclareJpegSize(forged, 30000, 30000);
        const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(forged);
        const fs::path output = home.Root() / "lumora.out";
        ChildProcess running({LUMORA_EXECUTABLE, forged}, output);
        ASSERT_TRUE(
            WaitUntil([&] { return !VisibleWindow(running, "Error").empty(); }, kStartUp, BetweenLooks))
            << ReadText(output);
        EXPECT_EQ(MainWindows(running).size(), 1u);
        // Pages reserved for the frame would be touched while the window stands.
        EXPECT_FALSE(
            WaitUntil([&] { return instance_testing::StatusKilobytes(running.Pid(), "VmHWM") >= 1L << 20; },
                      std::chrono::seconds(3), BetweenLooks));
        kill(running.Pid(), SIGTERM);
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
        EXPECT_EQ(imaging::testing::ReadBytes(forged), bytes);
        const std::string said = ReadText(output);
        for (const char* toolkit : {"assert", "Warning:", "Error:"})
            EXPECT_EQ(said.find(toolkit), std::string::npos) << said;
    }
}

TEST_F(EndToEndTest, TheViewBarsSplitSegmentShowsThePhotographTwice)
{
    ChildProcess running({LUMORA_EXECUTABLE, FlatPhoto(home, "flat.jpg")}, home.Root() / "run.out");
    ASSERT_TRUE(running.Started());
    std::vector<std::string> windows;
    ASSERT_TRUE(WindowOpens(running, home.Root() / "run.out", windows));
    const wxRect window = GeometryOf(windows[0]);
    ASSERT_GT(window.width, 400);
    auto shown = [&]
    {
        return PhotoRunsDown(Grab(), window.x, window.x + window.width * 6 / 10, window.y,
                             window.y + window.height);
    };
    ASSERT_TRUE(WaitUntil([&] { return shown() == 1; }, kStartUp, BetweenLooks)) << "the photograph shows";

    // The view bar leads the strip under the window's own 30-pixel title bar; its segments are
    // tried from the left, on the strip's middle line, until the split one is hit.
    bool split = false;
    for (int x = 14; x < 240 && !split; x += 6)
    {
        XDoTool("mousemove --window " + windows[0] + " " + std::to_string(x) + " 42 click 1");
        split = WaitUntil([&] { return shown() == 2; }, std::chrono::seconds(2), BetweenLooks);
    }
    EXPECT_TRUE(split) << ReadText(home.Root() / "run.out");
}
// The longest stretch of the X server's bare black root, where no window drew, along a line of the
// screen from one point towards another (a row or a column). The window's own black lines cross
// it a pixel or two wide.
int LongestBareStretch(const Screen& screen, int x, int y, int dx, int dy, int length)
{
    int longest = 0, stretch = 0;
    for (int i = 0; i < length; ++i, x += dx, y += dy)
    {
        const uint8_t* pixel = &screen.rgb[(size_t(y) * size_t(screen.width) + size_t(x)) * 3];
        stretch = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 ? stretch + 1 : 0;
        longest = std::max(longest, stretch);
    }
    return longest;
}

// Without a window manager the X server takes any size it is given, and the window may take its
// minimum size back only a while later. Whatever its size meanwhile, the window keeps drawing all of
// itself, the photograph included, and no drawing fails.
TEST_F(EndToEndTest, AWindowSqueezedBelowItsMinimumStillDrawsAllOfItself)
{
    const fs::path output = home.Root() / "run.out";
    ChildProcess running({LUMORA_EXECUTABLE, FlatPhoto(home, "flat.jpg")}, output);
    ASSERT_TRUE(running.Started());
    std::vector<std::string> windows;
    ASSERT_TRUE(WindowOpens(running, output, windows));
    XDoTool("windowmove --sync " + windows[0] + " 0 0");
    for (const auto& [width, height] : {std::pair{300, 1200}, {1600, 250}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        XDoTool("windowsize --sync " + windows[0] + " " + std::to_string(width) + " " +
                std::to_string(height));
        // Below the title bar: the photograph in the preview, and the window's right and bottom
        // edges drawn all along, short of the corners the window's shape rounds off.
        auto drawnWhole = [&]
        {
            const wxRect window = GeometryOf(windows[0]);
            const Screen screen = Grab();
            const wxRect after = GeometryOf(windows[0]); // the grab shows the window at one size
            const int right = window.x + window.width - 2, bottom = window.y + window.height - 2;
            return !screen.rgb.empty() && after.width == window.width && after.height == window.height &&
                   PhotoRunsDown(screen, window.x, right, window.y + 30, window.y + window.height) > 0 &&
                   LongestBareStretch(screen, right, window.y + 30, 0, 1, window.height - 45) < 8 &&
                   LongestBareStretch(screen, window.x + 10, bottom, 1, 0, window.width - 20) < 8;
        };
        EXPECT_TRUE(WaitUntil(drawnWhole, kStartUp, BetweenLooks)) << ReadText(output);
    }
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
    EXPECT_EQ(ReadText(output).find("drawing failure"), std::string::npos) << ReadText(output);
}

// A message naming a long file name or path is wrapped, the name broken where it must be, so that
// the whole box, its OK included, lies on the screen.
TEST_F(EndToEndTest, ABoxNamingALongNameFitsTheScreen)
{
    std::string longPath = home.Root().string();
    while (longPath.size() < 3800)
        longPath += "/" + std::string(200, 'd');
    longPath += "/" + std::string(4090 - longPath.size(), 'm') + ".jpg";
    const struct
    {
        const char* name;
        std::string missing;
    } cases[] = {
        {"a name of 254 bytes", (home.Root() / "photos" / (std::string(250, 'n') + ".jpg")).string()},
        {"a path of 4095 bytes", longPath},
    };
    std::istringstream screenSize(XDoTool("getdisplaygeometry"));
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(screenSize >> screenWidth >> screenHeight);
    const std::string photo = home.Photo("a.jpg");
    for (const auto& missing : cases)
    {
        SCOPED_TRACE(missing.name);
        const fs::path output = home.Root() / "lumora.out";
        ChildProcess running({LUMORA_EXECUTABLE, photo, missing.missing}, output);
        std::string box;
        ASSERT_TRUE(WaitUntil([&] { return !(box = VisibleWindow(running, "Error")).empty(); }, kStartUp,
                              BetweenLooks))
            << ReadText(output);
        const wxRect shown = GeometryOf(box);
        EXPECT_GE(shown.x, 0);
        EXPECT_GE(shown.y, 0);
        EXPECT_LE(shown.x + shown.width, screenWidth);
        EXPECT_LE(shown.y + shown.height, screenHeight);
        kill(running.Pid(), SIGTERM);
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
    }
}
} // namespace
