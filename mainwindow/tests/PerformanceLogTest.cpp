/*
 * Tests the performance log: how a configured number maps to a level, the format of timed and
 * plain lines, logging of the shown image's name, the permissions of the file and its folders and
 * the refusal of links, and the process-wide log and install folder read from the config file.
 * SetUp points the XDG config and state variables into a temp folder for this process, so
 * GetPerformanceLog and GetInstallDir read and write only there. TearDown removes that folder.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/HostCallbacks.h"
#include "mainwindow/PerformanceLog.h"

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PerformanceLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("performance-log-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A clock that stands still until the test moves it.
    PerformanceLog::Clock ManualClock()
    {
        // Reads now at each call, so moving now between calls sets the time the log sees.
        return [this] { return std::chrono::steady_clock::time_point(now); };
    }
    static std::string Read(const fs::path& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    static unsigned Mode(const fs::path& path)
    {
        struct stat status
        {
        };
        ::lstat(path.c_str(), &status);
        // Keeps only the permission bits; lstat reports on a link itself, not on its target.
        return status.st_mode & 0777;
    }

    fs::path folder;
    std::chrono::milliseconds now{1000};
};

TEST_F(PerformanceLogTest, ConfiguredValueGivesTheLevel)
{
    struct Case
    {
        long configured;
        int level;
    };
    // Values above 3 clamp to 3, and zero or negative values turn the log off; a file is created
    // only when the level is above 0.
    for (const Case c : {Case{7, 3}, Case{3, 3}, Case{2, 2}, Case{1, 1}, Case{0, 0}, Case{-1, 0}})
    {
        const fs::path path = folder / std::to_string(c.configured) / "Performance.log";
        PerformanceLog log(path.string(), PerformanceLogLevel(c.configured));
        EXPECT_EQ(log.GetLevel(), c.level) << c.configured;
        EXPECT_EQ(fs::exists(path), c.level > 0) << c.configured;
    }
}

TEST_F(PerformanceLogTest, TimeStampsDeltasAndLevels)
{
    const fs::path path = folder / "Performance.log";
    {
        PerformanceLog log(path.string(), 1, ManualClock());
        // Moves the clock 250 ms past the start, which gives the first stamp.
        now += 250ms;
        log.LogTime(1, "Ok Button clicked");
        // Level 2 is above the log's level 1, so this line is dropped, as is the level 3 line
        // below.
        log.LogTime(2, "too detailed");
        log.Log(1, "Filename: café.jpg");
        now += 1500ms;
        // Each timed line after the first is preceded by the time since the previous timed line,
        // even when that is +0 ms as below. The two numbers are appended after a colon.
        log.LogTime(1, "Add control point at", 12, -3);
        log.Log(3, "too detailed");
        // A 1000-character message is written whole.
        log.LogTime(1, std::string(1000, 'x'));
    }
    EXPECT_EQ(Read(path), "250 ms : Ok Button clicked\n"
                          "Filename: café.jpg\n"
                          "  +1500 ms\n"
                          "1750 ms : Add control point at : 12, -3\n"
                          "  +0 ms\n"
                          "1750 ms : " +
                              std::string(1000, 'x') + "\n");

    // A later run appends, with its own start.
    PerformanceLog(path.string(), 3, ManualClock()).LogTime(3, "again");
    // The new run appends to the file. Its clock starts at its own construction, so its first
    // stamp is 0 ms with no delta line.
    EXPECT_TRUE(Read(path).ends_with("x\n0 ms : again\n"));
}

TEST_F(PerformanceLogTest, ImageNameIsLoggedOnlyWhileAnImageIsShown)
{
    const fs::path path = folder / "Performance.log";
    HostCallbacks callbacks{};
    callbacks.getImageInfo = [](const char** name, double*, const char**, std::int32_t*, std::int32_t*)
    { *name = "/photos/Übersicht.jpg"; };
    {
        PerformanceLog log(path.string(), 1, ManualClock());
        // Nothing is logged when no image is shown or the callbacks are null; only the third call
        // writes the name.
        LogImageFileName(log, &callbacks, false);
        LogImageFileName(log, nullptr, true);
        LogImageFileName(log, &callbacks, true);
    }
    EXPECT_EQ(Read(path), "Filename: /photos/Übersicht.jpg\n");
}

TEST_F(PerformanceLogTest, FolderAndFileAreTheUsersOwnAndLinksAreRefused)
{
    const fs::path created = folder / "made" / "deeper";
    PerformanceLog log((created / "Performance.log").string(), 1);
    EXPECT_EQ(log.GetLevel(), 1);
    // Folders that were missing are created with mode 0700, and the file with 0600.
    EXPECT_EQ(Mode(folder / "made"), 0700u);
    EXPECT_EQ(Mode(created), 0700u);
    EXPECT_EQ(Mode(created / "Performance.log"), 0600u);

    // Another user's link in place of the file or of its folder must not be written through.
    const fs::path target = folder / "target";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, created / "Linked.log");
    // A link in place of the file, or a linked folder on the path, turns the log off, and the
    // link's target keeps its content.
    EXPECT_EQ(PerformanceLog((created / "Linked.log").string(), 1).GetLevel(), 0);
    fs::create_directory_symlink(created, folder / "linked-folder");
    EXPECT_EQ(PerformanceLog((folder / "linked-folder" / "Performance.log").string(), 1).GetLevel(), 0);
    EXPECT_EQ(Read(target), "kept");

    // A path that cannot be made leaves the log off.
    EXPECT_EQ(PerformanceLog((target / "sub" / "Performance.log").string(), 1).GetLevel(), 0);
}

TEST_F(PerformanceLogTest, ProcessLogAndInstallFolderComeFromTheProductKey)
{
    // The config file gives level 9, which clamps to 3, and the install folder; the log file goes
    // under the state folder.
    fs::create_directories(folder / "config" / "qor-software");
    std::ofstream(folder / "config" / "qor-software" / "lumora-2.conf")
        << "PerformanceLog=9\nInstallDir=/opt/lumora\n";

    PerformanceLog& log = GetPerformanceLog();
    // Both calls return the same object.
    EXPECT_EQ(&log, &GetPerformanceLog());
    EXPECT_EQ(log.GetLevel(), 3);
    log.Log(1, "line");
    EXPECT_EQ(Read(folder / "state" / "qor-software" / "lumora-2" / "Performance.log"), "line\n");
    EXPECT_EQ(GetInstallDir(), "/opt/lumora");

    fs::remove(folder / "config" / "qor-software" / "lumora-2.conf");
    char executable[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
    // Without the config file, the install folder falls back to the folder of the running
    // executable.
    EXPECT_EQ(GetInstallDir(), wxString::FromUTF8(fs::path(executable).parent_path().string()));
}
} // namespace
