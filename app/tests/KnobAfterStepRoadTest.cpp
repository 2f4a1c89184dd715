// The whole image's Contrast dragged on the first of two photos, through the real program: after
// Next and Previous its knob is drawn where its value puts it, and a nudge of the knob from there
// keeps the value near it. Where the slider lies is measured first on the program's own window,
// built in this process on the same display and settings.
#include "app/tests/MeasuredWindow.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "app/tests/ProgramWindows.h"
#include "app/tests/ScreenGrab.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/draw/SkinPalette.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// Offsets from the main window's origin, and the Contrast slider's scale.
struct Layout
{
    wxPoint next, previous;
    int trackX = 0, trackWidth = 0;
    int knobHalfWidth = 0;
    int knobMiddleY = 0, knobBottomY = 0;
    int minimum = 0, maximum = 0;

    int TipForValue(int value) const
    {
        return trackX + KnobOffsetFromValue(value, minimum, maximum, trackWidth);
    }
    int ValueAtTip(int tip) const { return *ValueFromKnobOffset(tip - trackX, minimum, maximum, trackWidth); }
};

// The column of the knob's tip on the screen: the middle of the knob's colour on its bottom row,
// near the track; -1 when the knob is not drawn there.
int DrawnTip(const Screen& screen, const Layout& layout, wxPoint origin)
{
    const int y = origin.y + layout.knobBottomY;
    int first = -1, last = -1;
    for (int x = origin.x + layout.trackX - layout.knobHalfWidth;
         x <= origin.x + layout.trackX + layout.trackWidth + layout.knobHalfWidth; ++x)
    {
        const std::vector<uint8_t> pixel = PixelsIn(screen, wxRect(x, y, 1, 1));
        if (pixel.size() != 3)
            continue;
        const wxColour colour(pixel[0], pixel[1], pixel[2]);
        if (colour == wxColour(palette::SliderKnob) || colour == wxColour(palette::SliderMutedKnob))
        {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? -1 : (first + last) / 2 - origin.x;
}

class KnobAfterStepRoadTest : public ProgramOnOwnDisplayTest
{
protected:
    Layout Measure()
    {
        Layout layout;
        MeasureMainWindow(
            {home.Photo("measure1.jpg"), home.Photo("measure2.jpg")},
            [&](RIRHostDialog* window, wxPoint origin)
            {
                DialogButtonPanel* buttons = TestView(window).GetButtonPanel();
                layout.next = CentreOf(buttons->FindWindow(RIRHostDialogId::Next)) - origin;
                layout.previous = CentreOf(buttons->FindWindow(RIRHostDialogId::Previous)) - origin;
                const Slider* contrast =
                    TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(1, false);
                ASSERT_NE(contrast, nullptr);
                const wxPoint at = contrast->ClientToScreen(wxPoint(0, 0)) - origin;
                const wxRect track = contrast->GetSliderLayout().track;
                const wxRect knob = contrast->GetKnobRect();
                layout.trackX = at.x + track.x;
                layout.trackWidth = track.width;
                layout.knobHalfWidth = knob.width / 2;
                layout.knobMiddleY = at.y + knob.y + knob.height / 2;
                layout.knobBottomY = at.y + knob.GetBottom();
                layout.minimum = contrast->GetMin();
                layout.maximum = contrast->GetMax();
            });
        return layout;
    }

    std::string Log() const { return ReadText(PerformanceLogPath()).substr(logStart); }
    // Waits until the log holds more "Start Idle" lines than it held: an image shown, or an edit's
    // preview.
    bool IdleAfter(std::size_t idles) const
    {
        return WaitUntil([&] { return Occurrences(Log(), "Start Idle") > idles; }, kPatience, BetweenLooks);
    }
    // A press on the knob's tip, a drag to the column in steps, and the release, as a hand makes it.
    void Drag(int fromTip, int toTip)
    {
        const auto at = [&](int tip)
        {
            const wxPoint point = origin + wxPoint(tip, layout.knobMiddleY);
            return std::to_string(point.x) + " " + std::to_string(point.y);
        };
        std::string drag = "mousemove --sync " + at(fromTip) + " sleep 0.2 mousedown 1";
        for (int step = 1; step <= 4; ++step)
            drag += " sleep 0.1 mousemove --sync " + at(fromTip + (toTip - fromTip) * step / 4);
        windows.XDoTool(drag + " sleep 0.2 mouseup 1");
    }
    // Waits until the screen shows the knob's tip at the column; where it was last seen.
    int TipSeenAt(int tip) const
    {
        int seen = -1;
        WaitUntil([&] { return (seen = DrawnTip(GrabScreen(home.Root()), layout, origin)) == tip; },
                  kPatience, BetweenLooks);
        return seen;
    }

    ProgramWindows windows{home.Root()};
    Layout layout;
    wxPoint origin;
    std::size_t logStart = 0;
};

TEST_F(KnobAfterStepRoadTest, TheKnobIsDrawnAtItsValueAfterNextAndPrevious)
{
    layout = Measure();
    if (HasFatalFailure())
        return;
    logStart = ReadText(PerformanceLogPath()).size();
    ChildProcess program({LUMORA_EXECUTABLE, home.Photo("a.jpg"), home.Photo("b.jpg")},
                         home.Root() / "program.out");
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(program, "Lumora 2")).empty(); },
                          kPatience, BetweenLooks))
        << ReadText(home.Root() / "program.out");
    ASSERT_TRUE(IdleAfter(0)) << "the first photo is shown\n" << Log();
    origin = windows.Place(window).GetPosition();

    const int resetTip = layout.TipForValue(0);
    ASSERT_EQ(TipSeenAt(resetTip), resetTip) << "Contrast at 0";
    std::size_t idles = Occurrences(Log(), "Start Idle");
    Drag(resetTip, layout.trackX + layout.trackWidth * 3 / 4);
    ASSERT_TRUE(IdleAfter(idles)) << Log();
    ASSERT_NE(Log().find("slider moved"), std::string::npos) << Log();
    const int value = layout.ValueAtTip(layout.trackX + layout.trackWidth * 3 / 4);
    ASSERT_GT(value, 30);
    const int tip = layout.TipForValue(value);
    ASSERT_EQ(TipSeenAt(tip), tip) << "dragged to " << value;

    for (const auto& [button, name, shownTip] :
         {std::tuple{layout.next, "Next", resetTip}, std::tuple{layout.previous, "Previous", tip}})
    {
        SCOPED_TRACE(name);
        idles = Occurrences(Log(), "Start Idle");
        windows.Click(window, button);
        ASSERT_TRUE(IdleAfter(idles)) << Log();
        EXPECT_EQ(TipSeenAt(shownTip), shownTip);
    }

    // Two pixels to the right of where the knob is drawn: the value moves by a pixel's worth or two.
    const int drawn = DrawnTip(GrabScreen(home.Root()), layout, origin);
    ASSERT_GE(drawn, 0);
    idles = Occurrences(Log(), "Start Idle");
    Drag(drawn, drawn + 2);
    ASSERT_TRUE(IdleAfter(idles)) << Log();
    const int nudged = TipSeenAt(drawn + 2);
    EXPECT_EQ(nudged, drawn + 2);
    EXPECT_NEAR(layout.ValueAtTip(nudged), value, 3) << "nudged from " << drawn;

    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");
}

} // namespace
