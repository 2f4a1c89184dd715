// The real program on files whose headers hold far more than an open needs (private chunks, long
// directory chains, large tags, many segments): its window shows with the photo taken, and a stop
// ends the program, one sent as soon as the program hears stops too; one sent during the admission
// ends it before any window or load.
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "app/tests/XDoTool.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Xlib defines macros (None, Bool, Status) that clash with names in other headers: it comes last.
#include <X11/Xlib.h>

namespace
{
namespace fs = std::filesystem;

// A start under the sanitizers on a loaded machine takes well over ten seconds.
constexpr std::chrono::seconds kStartUp{60};

class HeadBoundRoadTest : public ProgramOnOwnDisplayTest
{
protected:
    fs::path InstanceFolder() const
    {
        return home.Root() / "instance" / ("lumora-" + std::to_string(geteuid()));
    }

    // The program serves hand-overs once it hears stops: its socket shows that.
    bool HearsStops() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(InstanceFolder(), error))
            if (entry.is_socket())
                return true;
        return false;
    }

    // Ended with 0, nothing left behind: no working copy, no socket.
    void ExpectCleanEnd(ChildProcess& running)
    {
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
        EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
        EXPECT_FALSE(HearsStops()) << "the socket left behind";
    }

    // The working copy the admission reserved as it took up the photo at that place, once it did:
    // the admissions go in order, and each takes a copy as it begins.
    fs::path WorkingCopy(int place) const
    {
        const std::string suffix = "_" + std::to_string(place) + ".jpg";
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(home.Root() / "tmp", error))
        {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("QorSoftLMR") && name.ends_with(suffix))
                return entry.path();
        }
        return {};
    }

    const fs::path output = home.Root() / "lumora.out";
};

// Whether a window was mapped on the display since the watch began: a window shown for a moment
// is gone again before any look at the screen could find it.
class WindowMapWatch
{
public:
    WindowMapWatch() : display_(XOpenDisplay(nullptr))
    {
        if (display_ == nullptr)
            return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~WindowMapWatch()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    WindowMapWatch(const WindowMapWatch&) = delete;
    WindowMapWatch& operator=(const WindowMapWatch&) = delete;

    bool Ok() const { return display_ != nullptr; }
    bool AnyMapped()
    {
        XSync(display_, False);
        while (XPending(display_) > 0)
        {
            XEvent event;
            XNextEvent(display_, &event);
            mapped_ = mapped_ || event.type == MapNotify;
        }
        return mapped_;
    }

private:
    Display* display_;
    bool mapped_ = false;
};

// Whether the file was opened since the watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const fs::path& file)
        : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          ok_(watch_ >= 0 && inotify_add_watch(watch_, file.c_str(), IN_OPEN) >= 0)
    {
    }
    ~OpenWatch()
    {
        if (watch_ >= 0)
            close(watch_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Ok() const { return ok_; }
    bool Opened()
    {
        alignas(inotify_event) std::array<char, 4096> buffer;
        for (ssize_t got; (got = read(watch_, buffer.data(), buffer.size())) > 0;)
            for (ssize_t at = 0; at < got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                opened_ = opened_ || (event->mask & IN_OPEN) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return opened_;
    }

private:
    int watch_;
    bool ok_;
    bool opened_ = false;
};

struct HeavyHead
{
    const char* file;
    const char* what;
    std::function<void(const std::string&)> write;
};

const HeavyHead kHeavyHeads[] = {
    {"heavy.png", "four private chunks of 2^31 - 1 bytes before the image data",
     [](const std::string& path)
     {
         imaging::testing::PngFixture png;
         png.width = 640;
         png.height = 480;
         imaging::testing::WritePngWithLargePrivateChunks(path, png, 4, 0x7FFFFFFF);
     }},
    {"heavy.tif", "fifty reduced images of a million strips each",
     [](const std::string& path) { imaging::testing::WriteTiffWithReducedDirectories(path, 50, 1'000'000); }},
    {"layered.tif", "70 MiB of layers in a tag of its first directory",
     [](const std::string& path)
     { imaging::testing::WriteLargeTagTiff(path, {.sourceDataBytes = 70u << 20}); }},
    {"described.tif", "a 40 MiB XMP packet and 4,000 EXIF tags sharing one block",
     [](const std::string& path)
     { imaging::testing::WriteLargeTagTiff(path, {.xmpBytes = 40u << 20, .sharedExifTags = 4000}); }},
    {"turned.jpg", "its EXIF first, then 70,000 empty comments before its frame header",
     [](const std::string& path)
     {
         imaging::testing::WriteJpeg(path, {.width = 640, .height = 480});
         imaging::testing::AddMetadata(path, {.orientation = 6});
         imaging::testing::AddJpegSegments(path, imaging::testing::JpegSegmentsAt::AfterApplicationSegments,
                                           0xFE, 70'000, 0);
     }},
    {"segments.jpg", "1,100 segments of 64 KiB before its frame header",
     [](const std::string& path)
     {
         imaging::testing::WriteJpegWithSegments(path, {.width = 640, .height = 480},
                                                 imaging::testing::JpegSegmentsAt::StartOfImage, 0xEF, 1'100);
     }},
};

TEST_F(HeadBoundRoadTest, AHeavyHeaderShowsTheWindowAndAStopEndsTheProgram)
{
    for (const HeavyHead& heavy : kHeavyHeads)
    {
        SCOPED_TRACE(testing::Message() << heavy.file << ": " << heavy.what);
        const std::string photo = (home.Root() / "photos" / heavy.file).string();
        heavy.write(photo);
        {
            // The working copy of a file of gigabytes takes long: the stop comes while it is made.
            SCOPED_TRACE("a stop once the window shows");
            ChildProcess running({LUMORA_EXECUTABLE, photo}, output);
            EXPECT_TRUE(
                WaitUntil([&] { return VisibleWindowsOf(home.Root(), running, "^Lumora 2$").size() == 1; },
                          kStartUp, BetweenLooks))
                << ReadText(output);
            EXPECT_TRUE(VisibleWindowOf(home.Root(), running, "Error").empty()) << "the photo is not refused";
            kill(running.Pid(), SIGTERM);
            ExpectCleanEnd(running);
        }
        for (const int stop : {SIGTERM, SIGINT, SIGHUP})
        {
            SCOPED_TRACE(testing::Message() << strsignal(stop) << " as soon as the program hears stops");
            ChildProcess running({LUMORA_EXECUTABLE, photo}, output);
            ASSERT_TRUE(WaitUntil([&] { return HearsStops() || running.ExitCode(); }, kStartUp, BetweenLooks))
                << ReadText(output);
            kill(running.Pid(), stop);
            ExpectCleanEnd(running);
        }
    }
}

// A start on 200 photos, each with 100,000 segments of 1 KB before its frame header: their
// admission, before any window, walks each head whole, a minute and more in all. A stop during it is
// heard inside a head's walk, and the program ends at once, silent and clean: it shows no window and
// loads no photo, not even the first, which its admission took.
TEST_F(HeadBoundRoadTest, AStopDuringTheAdmissionOfManyLargeHeadsEndsTheProgram)
{
    WindowMapWatch windows;
    ASSERT_TRUE(windows.Ok());
    const fs::path photos = home.Root() / "photos";
    const std::string first = (photos / "large-head-0.jpg").string();
    imaging::testing::WriteJpegWithSegments(first, {.width = 640, .height = 480},
                                            imaging::testing::JpegSegmentsAt::StartOfImage, 0xEF, 100'000,
                                            1024);
    std::vector<std::string> command{LUMORA_EXECUTABLE, first};
    for (int i = 1; i < 200; ++i)
    {
        command.push_back((photos / ("large-head-" + std::to_string(i) + ".jpg")).string());
        fs::create_hard_link(first, command.back());
    }
    ChildProcess running(command, output);
    ASSERT_TRUE(WaitUntil([&] { return HearsStops() || running.ExitCode(); }, kStartUp, BetweenLooks))
        << ReadText(output);
    // The first photo is in once the second's admission began. Its working copy was opened only as
    // the admission reserved it: its load would open it again to copy the photo in.
    ASSERT_TRUE(
        WaitUntil([&] { return !WorkingCopy(1).empty() || running.ExitCode(); }, kStartUp, BetweenLooks))
        << ReadText(output);
    OpenWatch load(WorkingCopy(0));
    ASSERT_TRUE(load.Ok()) << ReadText(output);
    // Some photos in, as on a start that reads a slow disk.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(running.Pid(), SIGTERM);
    // Far less than the admission of the photos left takes, and far more than a head's read.
    EXPECT_EQ(running.Wait(std::chrono::seconds(20)), 0) << ReadText(output);
    EXPECT_EQ(ReadText(output), "");
    EXPECT_FALSE(load.Opened()) << "the first photo's load began";
    EXPECT_FALSE(windows.AnyMapped()) << "a window showed";
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
    EXPECT_FALSE(HearsStops()) << "the socket left behind";
}

} // namespace
