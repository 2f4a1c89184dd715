// Photos handed over by second starts while the running window's preview is zoomed and dragged, so
// that it fills as they come: each photo larger than any before, so that the shared image buffer
// grows for it, at its admission or once its load has proven it. Under the sanitizers a read of a
// block freed under a fill ends the program with a report.
#include "app/tests/AppTestHome.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramWindows.h"
#include "mainwindow/PerformanceLog.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// A start under the sanitizers on a loaded machine takes well over ten seconds.
constexpr std::chrono::seconds kStartUp{60};
constexpr int kHandOvers = 8;

class HandOverDuringFillRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    std::string PhotoOfSize(const std::string& name, uint32_t width, uint32_t height) const
    {
        const std::string path = (home.Root() / "photos" / name).string();
        imaging::testing::JpegFixture jpeg;
        jpeg.width = width;
        jpeg.height = height;
        imaging::testing::WriteJpeg(path, jpeg);
        return path;
    }

    // At full size (the hand tool then) or to fit, a drag across the preview, in the window's left
    // part, and a turn of the wheel there; none waits for the fills it starts.
    void ZoomAndDrag(const std::string& window, bool fullSize) const
    {
        const wxRect place = windows.Place(window);
        const wxPoint from = place.GetPosition() + wxPoint(place.width * 30 / 100, place.height * 40 / 100);
        const wxPoint to = from + wxPoint(place.width / 8, place.height / 8);
        auto at = [](wxPoint point) { return std::to_string(point.x) + " " + std::to_string(point.y); };
        windows.XDoTool("windowfocus --sync " + window + " key " + (fullSize ? "ctrl+alt+0" : "ctrl+0") +
                        " mousemove --sync " + at(fullSize ? from : to) + " mousedown 1 mousemove --sync " +
                        at(fullSize ? to : from) + " mouseup 1 click " + (fullSize ? "5" : "4"));
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
    ProgramWindows windows{home.Root()};
};

} // namespace

TEST_F(HandOverDuringFillRoadTest, PhotosHandedOverWhileThePreviewFillsAreTakenWithoutAReport)
{
    std::vector<std::string> photos;
    for (int i = 0; i < kHandOvers; ++i)
        photos.push_back(PhotoOfSize("handed" + std::to_string(i) + ".jpg", 2040 + 120 * i, 1540 + 120 * i));
    const fs::path output = home.Root() / "first.out";
    ChildProcess running({LUMORA_EXECUTABLE, PhotoOfSize("first.jpg", 2000, 1500)}, output);
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(running, "Lumora 2")).empty(); }, kStartUp,
                          BetweenLooks))
        << ReadText(output);
    ASSERT_TRUE(WaitUntil([]
                          { return ReadText(PerformanceLogPath()).find("Start Idle") != std::string::npos; },
                          kPatience, BetweenLooks))
        << "the first photo is shown";

    for (int i = 0; i < kHandOvers; ++i)
    {
        SCOPED_TRACE(photos[size_t(i)]);
        ZoomAndDrag(window, true);
        const fs::path said = home.Root() / "second.out";
        ChildProcess again({LUMORA_EXECUTABLE, photos[size_t(i)]}, said);
        std::optional<int> handedOver;
        int turn = 0;
        WaitUntil(
            [&]
            {
                ZoomAndDrag(window, ++turn % 2 == 0);
                handedOver = again.Wait(std::chrono::milliseconds(100));
                return handedOver.has_value() || running.ExitCode().has_value();
            },
            kStartUp);
        // A report ends the running program, and its output says where.
        ASSERT_FALSE(running.ExitCode().has_value()) << ReadText(output);
        ASSERT_EQ(handedOver, 0) << ReadText(said);
    }

    // The window moves to the last photo handed over; M names the one on show.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            windows.XDoTool("windowfocus --sync " + window + " key m");
            return ReadText(PerformanceLogPath())
                       .find("Filename: " + fs::path(photos.back()).filename().string()) != std::string::npos;
        },
        kPatience, BetweenLooks));
    std::optional<int> exitCode;
    WaitUntil(
        [&]
        {
            windows.XDoTool("windowfocus --sync " + window + " key Escape");
            return (exitCode = running.Wait(std::chrono::seconds(2))).has_value();
        });
    EXPECT_EQ(exitCode, 0) << ReadText(output);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}
