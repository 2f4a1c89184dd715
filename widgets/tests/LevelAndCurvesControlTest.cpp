// The levels-and-curves control in a real frame: posted change events, mouse wiring, tool tips,
// drawing and a histogram arriving from another thread.

#include "widgets/curves/LevelAndCurvesControl.h"

#include "image/HistogramValue.h"
#include "widgets/loc/CommonCtrlTexts.h"
#include "widgets/loc/Localize.h"
#include "widgets/tests/support/GuiTest.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// What the frame's handler copies out of each enter event, so the values can be checked after the
// event itself is gone.
struct Posted
{
    wxEventType type;
    int id;
    wxString text;
    int code;
    long extraLong;
    wxObject* object;
};

class LevelAndCurvesControlTest : public GuiTest
{
protected:
    // The control asks for 208 × 208 but ends up 218 × 240, as the first test shows. Its command
    // events propagate to the frame, where the handler records them.
    void SetUp() override
    {
        GuiTest::SetUp();
        control = new LevelAndCurvesControl(frame, 77, "qor::Pinx", nullptr, wxPoint(10, 10),
                                            wxSize(208, 208), 0, wxDefaultValidator, 5, 5);
        frame->Bind(wxEVT_COMMAND_ENTER,
                    [this](wxCommandEvent& event)
                    {
                        posted.push_back({event.GetEventType(), event.GetId(), event.GetString(),
                                          event.GetInt(), event.GetExtraLong(), event.GetEventObject()});
                    });
    }

    // Runs pending events first, since the control posts its changes instead of sending them, then
    // returns the recorded codes and clears them.
    std::vector<int> Codes()
    {
        RunPendingEvents();
        std::vector<int> codes;
        for (const Posted& p : posted)
            codes.push_back(p.code);
        posted.clear();
        return codes;
    }

    // Reads one channel's number of control points under the full value name; -1 comes back if
    // GetValue leaves the count unwritten.
    int Count(const char* channelWord)
    {
        int32_t count = -1;
        control->GetValue(wxString("qor::Pinx.LevelsAndCurves.Number_CP_") + channelWord, 1, &count);
        return count;
    }

    LevelAndCurvesControl* control = nullptr;
    std::vector<Posted> posted;
};

wxColour Grey(int level)
{
    return wxColour(level, level, level);
}

// The size is fixed at 218 × 240. A press in the graph queues one enter event with code 1, the
// string LevelsAndCurves and the control as object, and adds one RGB point. Each release queues
// code 0, and a press at 2, 2 queues nothing of its own.
TEST_F(LevelAndCurvesControlTest, EditsArePostedToTheParentAfterTheMouseHandlerReturns)
{
    EXPECT_EQ(control->GetSize(), wxSize(218, 240));
    EXPECT_EQ(control->GetMinSize(), wxSize(218, 240));
    EXPECT_EQ(control->GetMaxSize(), wxSize(218, 240));

    const wxPoint inGraph = control->ToPixel({0.5f, 0.25f});
    SendMouse(control, wxEVT_LEFT_DOWN, inGraph);
    EXPECT_TRUE(posted.empty()) << "delivered inside the mouse handler";
    RunPendingEvents();
    ASSERT_EQ(posted.size(), 1u);
    const Posted& press = posted[0];
    EXPECT_EQ(press.type, wxEVT_COMMAND_ENTER);
    EXPECT_EQ(press.id, 77);
    EXPECT_EQ(press.text, "LevelsAndCurves");
    EXPECT_EQ(press.code, 1);
    EXPECT_EQ(press.extraLong, 1);
    EXPECT_EQ(press.object, control);
    posted.clear();
    EXPECT_EQ(Count("RGB"), 1);

    SendMouse(control, wxEVT_LEFT_UP, inGraph);
    EXPECT_EQ(Codes(), std::vector<int>{0});
    SendMouse(control, wxEVT_LEFT_DOWN, {2, 2});
    SendMouse(control, wxEVT_LEFT_UP, {2, 2});
    EXPECT_EQ(Codes(), std::vector<int>{0});

    // As wxGTK delivers a double click: press, release, double click, release.
    const wxPoint empty = control->ToPixel({0.25f, 0.75f});
    SendMouse(control, wxEVT_LEFT_DOWN, empty);
    SendMouse(control, wxEVT_LEFT_UP, empty);
    SendMouse(control, wxEVT_LEFT_DCLICK, empty);
    SendMouse(control, wxEVT_LEFT_UP, empty);
    EXPECT_EQ(Codes(), (std::vector<int>{1, 0, 3, 0}));
    EXPECT_EQ(Count("RGB"), 1);

    // Dragged out, the point goes; the release outside is not seen.
    SendMouse(control, wxEVT_LEFT_DOWN, inGraph);
    SendMouse(control, wxEVT_MOTION, {300, 100}, true);
    SendMouse(control, wxEVT_LEAVE_WINDOW, {300, 100}, true);
    SendMouse(control, wxEVT_LEFT_UP, {300, 100});
    EXPECT_EQ(Codes(), (std::vector<int>{1, 0}));
    EXPECT_EQ(Count("RGB"), 0);

    // Other channels are edited apart.
    control->SetChannel(2);
    SendMouse(control, wxEVT_LEFT_DOWN, inGraph);
    SendMouse(control, wxEVT_LEFT_UP, inGraph);
    EXPECT_EQ(Codes(), (std::vector<int>{1, 0}));
    EXPECT_EQ(Count("G"), 1);
    EXPECT_EQ(Count("RGB"), 0);

    // Reset undoes the gamma set through Model and the G point, and queues a single code 0.
    control->Model().Gamma(3) = 0.5f;
    control->Reset();
    EXPECT_EQ(Codes(), std::vector<int>{0});
    EXPECT_EQ(Count("G"), 0);
    EXPECT_EQ(control->Model().Gamma(3), 0);
}

// SetValue accepts the name any.gamma_G and sets the gamma at Model index 2, but GetValue answers
// only the full qor::Pinx name. A point count of 11 is held at 10, and values set this way queue
// no event.
TEST_F(LevelAndCurvesControlTest, ValuesArriveByNameThroughTheValueInterface)
{
    DynamicControlInterface* values = control;
    const double gamma = 0.5;
    values->SetValue("any.gamma_G", 3, &gamma);
    EXPECT_EQ(control->Model().Gamma(2), 0.5f);
    double answer = 0;
    EXPECT_FALSE(values->GetValue("any.gamma_G", 3, &answer));
    EXPECT_TRUE(values->GetValue("qor::Pinx.LevelsAndCurves.gamma_G", 3, &answer));
    EXPECT_EQ(answer, 0.5);
    const int32_t eleven = 11;
    values->SetValue("qor::Pinx.LevelsAndCurves.Number_CP_B", 1, &eleven);
    EXPECT_EQ(Count("B"), 10);
    EXPECT_TRUE(posted.empty());
    RunPendingEvents();
    EXPECT_TRUE(posted.empty()) << "values set from outside post no change";

    values->Enable(false);
    EXPECT_FALSE(control->IsEnabled());
    values->Enable(true);
    EXPECT_TRUE(control->IsEnabled());
}

// Markers sit at x 5, 109 and 213 on row 223. The strip keeps the highlights tip at 150, 232, and
// inside the graph there is none. The English texts are loaded first and removed at the end.
TEST_F(LevelAndCurvesControlTest, MarkersExplainThemselvesInToolTips)
{
    CreateLocalization("en", "us", "", true);
    LoadLocalizationText(CommonCtrlLocalizationText(), "@CommonCtrl");
    const int markers = 213 + 10; // below the handle boxes of the level points
    struct Tip
    {
        wxPoint at;
        const char* text;
    };
    for (const Tip& tip :
         {Tip{{5, markers}, "Adjust the shadows."}, Tip{{109, markers}, "Adjust the mid-tones."},
          Tip{{213, markers}, "Adjust the highlights."},
          Tip{{150, 232}, "Adjust the highlights."}, // elsewhere in the strip it stays
          Tip{{100, 100}, ""}})
    {
        SendMouse(control, wxEVT_MOTION, tip.at);
        EXPECT_EQ(control->GetToolTipText(), tip.text) << tip.at.x << ", " << tip.at.y;
    }
    DestroyLocalization();
}

// The expected greys are 41 for the surround, 27 inside the graph, and 56 for the graph's frame
// and the gamma scale's tick, with 208 on the identity curve at three points.
TEST_F(LevelAndCurvesControlTest, DrawsGraphFrameCurveAndMarkers)
{
    const wxImage image = PaintControl(*control);
    EXPECT_EQ(PixelAt(image, 1, 1), Grey(41));
    EXPECT_EQ(PixelAt(image, 100, 235), Grey(41));
    EXPECT_EQ(PixelAt(image, 10, 10), Grey(27));
    EXPECT_EQ(PixelAt(image, 5, 100), Grey(56));
    EXPECT_EQ(PixelAt(image, 213, 100), Grey(56));
    EXPECT_EQ(PixelAt(image, 100, 213), Grey(56));
    EXPECT_EQ(PixelAt(image, 36, 215), Grey(56)) << "tick at the gamma scale's end";
    for (const float x : {0.25f, 0.5f, 0.75f})
    {
        const wxPoint onCurve = control->ToPixel({x, x});
        EXPECT_EQ(PixelAt(image, onCurve.x, onCurve.y), Grey(208)) << x;
    }
    // The marker bodies: low black, gamma mid grey midway between 36 and 182, high white.
    EXPECT_EQ(PixelAt(image, 5, 222), Grey(0));
    EXPECT_EQ(PixelAt(image, 109, 222), Grey(127));
    EXPECT_EQ(PixelAt(image, 213, 222), Grey(255));
    EXPECT_EQ(PixelAt(image, 100, 222), Grey(41));
}

// Twenty SetValue calls from another thread must not change what paints, even after the thread
// ends. Only after pending events run on the GUI thread does the bar at 106, 150 turn from 27 to
// 48, so the histogram reaches the control through the event queue.
TEST_F(LevelAndCurvesControlTest, HistogramFromAnotherThreadIsStoredAndDrawnOnTheGuiThread)
{
    std::vector<double> flat(256, 1000.0);
    const HistogramValue value{3, 256, {flat.data(), flat.data(), flat.data(), nullptr}, nullptr};
    const wxPoint bar(106, 150);
    EXPECT_EQ(PixelAt(PaintControl(*control), bar.x, bar.y), Grey(27));

    std::atomic<bool> done = false;
    std::thread engine(
        [&]
        {
            for (int i = 0; i < 20; ++i)
                control->SetValue("qor::Pinx.LevelsAndCurves.histogram", 12, &value);
            done = true;
        });
    while (!done)
        EXPECT_EQ(PixelAt(PaintControl(*control), bar.x, bar.y), Grey(27));
    engine.join();
    EXPECT_EQ(PixelAt(PaintControl(*control), bar.x, bar.y), Grey(27)) << "stored off the GUI thread";

    RunPendingEvents();
    EXPECT_EQ(PixelAt(PaintControl(*control), bar.x, bar.y), Grey(48));
}

} // namespace
