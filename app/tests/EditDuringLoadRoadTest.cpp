// A click on the whole image's Brightness track while the first photo still loads, through the real
// program: no edit is taken that the photo's own values would silently undo when they come in with
// it. The slider shows 0 once the photo is there, and a click then is kept. The load is held at its
// first read of the photo until the test lets it go. Where the slider lies, and how it looks at 0, is
// measured first on the program's own window, built in this process on the same display and settings.
#include "app/tests/AppTestHome.h"
#include "app/tests/HeldRead.h"
#include "app/tests/MeasuredWindow.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramWindows.h"
#include "app/tests/ScreenGrab.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/Slider.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Offsets from the main window's origin.
struct Layout
{
    wxPoint brightness; // two thirds along the whole image's Brightness track
    wxRect slider;      // with the value it shows
    std::vector<uint8_t> atZero;
};

class EditDuringLoadRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    Layout Measure()
    {
        Layout layout;
        MeasureMainWindow({home.Photo("measure.jpg")},
                          [&](RIRHostDialog* window, wxPoint origin)
                          {
                              Slider* slider = WholeImageBrightness(window);
                              ASSERT_NE(slider, nullptr);
                              ASSERT_EQ(slider->GetValue(), 0);
                              layout.brightness = TwoThirdsAlong(*slider) - origin;
                              const wxRect onScreen = slider->GetScreenRect();
                              layout.atZero = PixelsIn(GrabScreen(home.Root()), onScreen);
                              layout.slider = wxRect(onScreen.GetPosition() - origin, onScreen.GetSize());
                          });
        return layout;
    }

    std::string Log() const { return ReadText(PerformanceLogPath()).substr(logStart); }
    // The slider as the screen shows it once it has stopped changing, the pointer away from it. No
    // --sync: with the pointer already there, xdotool would wait for a move that never comes.
    std::vector<uint8_t> SteadySlider(const wxRect& slider) const
    {
        windows.XDoTool("mousemove 1599 1199");
        std::vector<uint8_t> last = PixelsIn(GrabScreen(home.Root()), slider), now;
        WaitUntil(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                now = PixelsIn(GrabScreen(home.Root()), slider);
                const bool same = !now.empty() && now == last;
                last = now;
                return same;
            },
            kPatience);
        return now;
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
    ProgramWindows windows{home.Root()};
    std::size_t logStart = 0;
};

TEST_F(EditDuringLoadRoadTest, AClickWhileTheFirstPhotoLoadsIsNoEditAndOneAfterIsKept)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(layout.atZero.empty());
    const std::string photo = home.Photo("photo.jpg");
    const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(photo);
    logStart = ReadText(PerformanceLogPath()).size();
    ChildProcess program({LUMORA_EXECUTABLE, photo}, home.Root() / "program.out");
    HeldRead load(program.Pid(), "image loading", photo);
    std::string problem;
    ASSERT_TRUE(load.Held(problem)) << problem << "\n" << ReadText(home.Root() / "program.out");
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(program, "Lumora 2")).empty(); },
                          kPatience, BetweenLooks))
        << ReadText(home.Root() / "program.out");
    const wxRect slider(layout.slider.GetPosition() + windows.Place(window).GetPosition(),
                        layout.slider.GetSize());

    const std::vector<uint8_t> beforeClick = SteadySlider(slider);
    windows.Click(window, layout.brightness);
    const std::vector<uint8_t> afterClick = SteadySlider(slider);
    ASSERT_EQ(Log().find("Start Idle"), std::string::npos) << "the photo was still loading at the click";
    EXPECT_LE(DifferingPixels(afterClick, beforeClick), 8) << "the slider did not move while the photo loads";
    load.Release();
    EXPECT_TRUE(
        WaitUntil([&] { return Log().find("Start Idle") != std::string::npos; }, kPatience, BetweenLooks))
        << "the photo is shown\n"
        << Log();
    EXPECT_EQ(Log().find("slider moved"), std::string::npos) << Log();
    EXPECT_LE(DifferingPixels(SteadySlider(slider), layout.atZero), 8) << "the slider shows 0 with the photo";

    EXPECT_TRUE(windows.ClickUntil(window, layout.brightness,
                                   [&] { return Log().find("slider moved") != std::string::npos; }))
        << Log();
    EXPECT_GT(DifferingPixels(SteadySlider(slider), layout.atZero), 8) << "the click after the load is kept";

    windows.XDoTool("windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes) << "Escape leaves the photo as it was";
}
} // namespace
