// A mouse button held on a slider when the window goes, by a stop or by Alt+F4, through the real
// program: the slider lets the mouse go with the window, and the toolkit has nothing to complain of.
// Where the slider lies is measured first on the program's own window, built in this process on the
// same display and settings.
#include "app/tests/AppTestHome.h"
#include "app/tests/MeasuredWindow.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramWindows.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/Slider.h"

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace
{

class HeldMouseRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    bool Logged(const std::string& line, std::size_t since) const
    {
        return ReadText(PerformanceLogPath()).find(line, since) != std::string::npos;
    }

    AppTestHome home;
    // Alt+F4 is the window manager's.
    PrivateDisplay display{home.Root(), PrivateDisplay::Manager::Openbox};
    ProgramWindows windows{home.Root()};
};

TEST_F(HeldMouseRoadTest, AWindowClosedWhileTheMouseIsHeldOnASliderLetsItGo)
{
    wxPoint brightness;
    MeasureMainWindow({home.Photo("measure.jpg")},
                      [&](RIRHostDialog* window, wxPoint origin)
                      {
                          const Slider* slider = WholeImageBrightness(window);
                          ASSERT_NE(slider, nullptr);
                          brightness = TwoThirdsAlong(*slider) - origin;
                      });
    const std::filesystem::path output = home.Root() / "program.out";
    for (const bool stop : {true, false})
    {
        SCOPED_TRACE(stop ? "a stop" : "Alt+F4");
        const std::size_t logStart = ReadText(PerformanceLogPath()).size();
        ChildProcess program({LUMORA_EXECUTABLE, home.Photo("photo.jpg")}, output);
        std::string window;
        ASSERT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(program, "Lumora 2")).empty(); },
                              kPatience, BetweenLooks))
            << ReadText(output);
        ASSERT_TRUE(WaitUntil([&] { return Logged("Start Idle", logStart); }, kPatience, BetweenLooks));
        const wxPoint at = brightness + windows.Place(window).GetPosition();
        windows.XDoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                        " mousedown 1");
        ASSERT_TRUE(WaitUntil([&] { return Logged("slider moved", logStart); }, kPatience, BetweenLooks))
            << "the slider holds the mouse";
        if (stop)
            kill(program.Pid(), SIGTERM);
        else
            windows.XDoTool("key alt+F4");
        EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(output);
        windows.XDoTool("mouseup 1");
        EXPECT_EQ(ReadText(output).find("assertion"), std::string::npos) << ReadText(output);
    }
}

} // namespace
