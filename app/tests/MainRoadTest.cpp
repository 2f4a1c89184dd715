// The main road through the real program, driven from outside with xdotool: two photographs, a point
// added with the button and a click, its brightness dragged, a second point deleted, undo and redo, a
// step to the second image and back, then Save. Where the controls lie is measured first on the
// program's own window, built in this process on the same display and settings.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/MainPreview.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/XDoTool.h"
#include "cppanels/CPDetailsdisplay.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Preview.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>

namespace
{
namespace fs = std::filesystem;
constexpr int PhotoWidth = 640, PhotoHeight = 480;
constexpr int Brightness = 60;

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

wxPoint CentreOf(const wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

// Screen offsets from the main window's origin.
struct Layout
{
    wxPoint addButton, deleteButton, next, previous, save;
    wxPoint firstPoint, secondPoint; // on the preview
    wxPoint margin;                  // of the preview, beside the image
    wxPoint knob;                    // the brightness slider's knob at 0
    int knobShift = 0;               // to the chosen brightness
};

wxWindow* Named(wxWindow* window, const wxString& name)
{
    return wxWindow::FindWindowByName(name, window);
}

class MainRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    // The program's window over two photographs of the same size, measured with a point on it.
    Layout Measure()
    {
        Layout layout;
        std::string program = "lumora", first = home.Photo("measure1.jpg"),
                    second = home.Photo("measure2.jpg");
        char* argv[] = {program.data(), first.data(), second.data(), nullptr};
        LumoraMain(
            3, argv,
            [&]
            {
                RIRHostDialog* window = static_cast<LumoraApp&>(*wxTheApp).MainWindow();
                ASSERT_TRUE(
                    HandleEventsUntil([&] { return window->GetPreview()->Painter().GetTitle() != ""; }));
                HandleEventsFor(std::chrono::milliseconds(500));
                const wxPoint origin = window->GetScreenPosition();
                Preview* preview = MainPreview(window);
                ASSERT_NE(preview, nullptr);
                const wxSize area = preview->GetClientSize();
                layout.firstPoint = preview->ClientToScreen(wxPoint(area.x / 3, area.y / 3)) - origin;
                layout.secondPoint =
                    preview->ClientToScreen(wxPoint(area.x * 2 / 3, area.y * 2 / 3)) - origin;
                layout.margin = preview->ClientToScreen(wxPoint(10, area.y / 2)) - origin;
                // Two points, as when the second is deleted: the list holds both.
                TestView(window).Points()->Placement().AddControlPointAt(TestView(window).GetFilterEntry(),
                                                                         wxPoint(100, 100));
                TestView(window).Points()->Placement().AddControlPointAt(TestView(window).GetFilterEntry(),
                                                                         wxPoint(300, 300));
                HandleEventsFor(std::chrono::milliseconds(500));
                layout.addButton = CentreOf(Named(window, "BtnAddOrreryCP")) - origin;
                wxWindow* deleteButton = Named(window, "BtnDeleteControlPoint");
                ASSERT_TRUE(HandleEventsUntil([deleteButton] { return deleteButton->IsEnabled(); }));
                layout.deleteButton = CentreOf(deleteButton) - origin;
                DialogButtonPanel* buttons = TestView(window).GetButtonPanel();
                layout.next = CentreOf(buttons->FindWindow(RIRHostDialogId::Next)) - origin;
                layout.previous = CentreOf(buttons->FindWindow(RIRHostDialogId::Previous)) - origin;
                layout.save = CentreOf(buttons->FindWindow(wxID_OK)) - origin;
                auto* details = dynamic_cast<CPDetailsdisplay*>(
                    Named(window, TestView(window).GetFilterEntry() + ".Detailsdisplay"));
                ASSERT_NE(details, nullptr);
                Slider* slider = details->GetSlider(0, details->IsAllSlidersShown());
                ASSERT_NE(slider, nullptr);
                const wxRect knob = slider->GetKnobRect();
                layout.knob =
                    slider->ClientToScreen(wxPoint(knob.x + knob.width / 2, knob.y + knob.height / 2)) -
                    origin;
                const int track = slider->GetSliderLayout().track.width;
                layout.knobShift = KnobOffsetFromValue(Brightness, -100, 100, track) -
                                   KnobOffsetFromValue(0, -100, 100, track);
                window->Destroy();
            });
        return layout;
    }

    std::string XDoTool(const std::string& arguments) { return RunXDoTool(home.Root(), arguments); }
    // The log written since the program started.
    std::string Log() const { return ReadText(PerformanceLogPath()).substr(logStart); }
    // Waits until the window has settled: at least `idles` "Start Idle" lines, the log ending in one,
    // and nothing more logged for a while. Under a sanitizer the program may still be working
    // through events sent earlier, whose work ends in a "Start Idle" of its own.
    bool Settled(std::size_t idles)
    {
        constexpr int QuietLooks = 20;
        std::string seen;
        int quiet = 0;
        return WaitUntil(
            [&]
            {
                const std::string log = Log();
                quiet = log == seen ? quiet + 1 : 0;
                seen = log;
                return quiet >= QuietLooks && Occurrences(log, "Start Idle") >= idles &&
                       EndsWith(log, "Start Idle\n");
            },
            kPatience, BetweenLooks);
    }
    // Runs the action and waits until the window has settled after it.
    bool AndIdle(const std::function<void()>& action)
    {
        const std::size_t before = Occurrences(Log(), "Start Idle");
        action();
        return Settled(before + 1);
    }
    void Click(wxPoint at)
    {
        at += origin;
        XDoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    }
    void Key(const std::string& keys) { XDoTool("windowfocus --sync " + windowId + " key " + keys); }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
    std::size_t logStart = 0;
    std::string windowId;
    wxPoint origin;
};

TEST_F(MainRoadTest, EditsTheFirstPhotographOnlyAndKeepsItsMetadata)
{
    // The point list open, with its Delete button.
    std::ofstream(home.Root() / "config" / "qor-software" / "lumora2-standalone.conf", std::ios::app)
        << "ShowCPList=1\n";
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const std::vector<uint8_t> firstPixels = Rgb8(first);
    const std::vector<uint8_t> secondBytes = imaging::testing::ReadBytes(second);
    const imaging::testing::MetadataItems metadata = imaging::testing::ReadMetadataItems(first);
    ASSERT_FALSE(metadata.exif.empty());
    logStart = ReadText(PerformanceLogPath()).size();

    ChildProcess program({LUMORA_EXECUTABLE, first, second}, home.Root() / "program.out");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            std::istringstream ids(XDoTool("search --onlyvisible --pid " + std::to_string(program.Pid()) +
                                           " --name '^Lumora 2$'"));
            return static_cast<bool>(ids >> windowId);
        },
        kPatience, BetweenLooks));
    ASSERT_TRUE(Settled(1)) << "a.jpg is shown\n" << Log();
    std::istringstream geometry(XDoTool("getwindowgeometry --shell " + windowId));
    for (std::string line; std::getline(geometry, line);)
    {
        std::sscanf(line.c_str(), "X=%d", &origin.x);
        std::sscanf(line.c_str(), "Y=%d", &origin.y);
    }

    // A point with the add button and a click, its brightness dragged up.
    ASSERT_TRUE(AndIdle(
        [&]
        {
            Click(layout.addButton);
            Click(layout.firstPoint);
        }))
        << Log();
    int pointX = -1, pointY = -1;
    const std::string log = Log();
    ASSERT_NE(log.find("Add control point at"), std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("Add control point at"), "Add control point at : %d, %d",
                          &pointX, &pointY),
              2);
    const wxPoint knob = layout.knob + origin;
    // A pause between the steps, as a hand leaves the program time to follow.
    std::string drag = "mousemove --sync " + std::to_string(knob.x) + " " + std::to_string(knob.y) +
                       " sleep 0.2 mousedown 1";
    for (int step = 1; step <= 4; ++step)
        drag += " sleep 0.1 mousemove --sync " + std::to_string(knob.x + layout.knobShift * step / 4) + " " +
                std::to_string(knob.y);
    ASSERT_TRUE(AndIdle([&] { XDoTool(drag + " sleep 0.2 mouseup 1"); })) << Log();
    EXPECT_NE(Log().find("slider moved"), std::string::npos) << Log();

    // A second point, deleted; the deletion undone and done again.
    ASSERT_TRUE(AndIdle(
        [&]
        {
            Click(layout.addButton);
            Click(layout.secondPoint);
        }));
    EXPECT_TRUE(
        WaitUntil([&] { return Occurrences(Log(), "Add control point at") == 2; }, kPatience, BetweenLooks))
        << Log();
    ASSERT_TRUE(AndIdle([&] { Click(layout.deleteButton); }));
    // The Delete button disabled itself with the focus on it; a click beside the image takes the
    // focus back to the preview, and the window's keys with it.
    Click(layout.margin);
    ASSERT_TRUE(AndIdle([&] { Key("ctrl+z"); }));
    ASSERT_TRUE(AndIdle([&] { Key("ctrl+y"); }));

    // To the second photograph and back; M names the one on show.
    ASSERT_TRUE(AndIdle([&] { Click(layout.next); }));
    Click(layout.margin); // Next, on the last image, disabled itself with the focus on it
    Key("m");
    EXPECT_TRUE(WaitUntil([&] { return Log().find("Filename: b.jpg") != std::string::npos; }, kPatience,
                          BetweenLooks))
        << Log();
    ASSERT_TRUE(AndIdle([&] { Click(layout.previous); }));

    Click(layout.save);
    EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");

    const std::vector<uint8_t> after = Rgb8(first);
    ASSERT_EQ(after.size(), firstPixels.size());
    ASSERT_GE(pointX, 5);
    ASSERT_GE(pointY, 5);
    const double nearPoint = Compare(firstPixels, after, PhotoWidth, pointX, pointY).nearPoint;
    const double farCorner =
        Compare(firstPixels, after, PhotoWidth, PhotoWidth - 5, PhotoHeight - 5).nearPoint;
    EXPECT_GT(nearPoint, 20.0) << Log();
    EXPECT_LT(std::abs(farCorner), nearPoint / 4);
    EXPECT_EQ(imaging::testing::ReadBytes(second), secondBytes);
    EXPECT_EQ(imaging::testing::ReadMetadataItems(first).exif, metadata.exif);
}
} // namespace
