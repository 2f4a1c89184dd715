/*
 * GUI tests of mouse handling in a live Preview showing a 1200 x 900 fake image in a 400 x 300
 * window at 1/1, with one list of generic control points. The fixture moves the real pointer away
 * and records each notification the frame receives as a Heard, copying its rect, zoom or point
 * while the PreviewNotification is still valid. It also counts wheel events that reach the frame
 * and answers drag-copy requests through onCopy. Tests send synthetic presses, motions, releases
 * and wheel turns, place them on image points with At, and check tools, notification codes and
 * payloads, moved objects and the view centre.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "adjustments/SliderDefinitions.h"
#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/tests/support/GuiTest.h"

#include <wx/uiaction.h>

#include "preview/art/cursor_hand_open_16.xpm"

namespace
{

// What the parent heard, with the values that live only during the notification.
struct Heard
{
    // The event's integer, compared in the tests with the numbers of the notification codes.
    int code;
    // The event's extra long, which the tests check as 0, 1 or 3 depending on the gesture.
    long extra;
    wxRect rect;
    wxPoint point;
    wxString text;
};

// A 1200 x 900 image in a 400 x 300 preview at 1/1, the arrow tool, one list of control points.
class PreviewMouseTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The real pointer waits far from the frame: the preview reads it when the tool changes.
        wxUIActionSimulator().MouseMove(1590, 1190);
        // The pending move is handled before the preview is created.
        RunPendingEvents();
        frame->Bind(wxEVT_COMMAND_ENTER,
                    [this](wxCommandEvent& event)
                    {
                        // The notification is decoded inside the handler: its rect, zoom, point
                        // and copy slot are read here and stored in the Heard.
                        const PreviewNotification note(event);
                        Heard heard{event.GetInt(), event.GetExtraLong(), {}, {}, note.ToolName()};
                        if (note.Code() == PreviewNotifyCode::RectSelected)
                            heard.rect = note.Rect();
                        else if (note.Code() == PreviewNotifyCode::ZoomChanged)
                            heard.point = wxPoint(note.Zoom().num, note.Zoom().den);
                        else if (note.Code() == PreviewNotifyCode::DragCopyWanted)
                        {
                            // A drag-copy request lets onCopy replace the object in the slot with
                            // the one the drag should move.
                            if (onCopy)
                                onCopy(&note.DragSlot());
                        }
                        else if (event.GetClientData())
                            heard.point = note.Point();
                        heard_.push_back(heard);
                    });
        // Counts the wheel events that the preview hands on to the frame instead of using.
        frame->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent&) { ++wheelsPassedOn; });
        SetSizeDefinitionMaximum(800.0);
        // AddPoint names this slider set, so it must be in the map before any point is built.
        setMap["bv.orrery"] = GetSliderDefinitions();
        preview = new Preview(frame, {.id = 1001,
                                      .zoom = {1, 1},
                                      .record = image.Record(),
                                      .lists = {&points},
                                      .size = wxSize(400, 300)});
        preview->SetSize(400, 300);
        // The zoom steps must be built before the zoom tools can step through them.
        preview->BuildZoomSteps();
        preview->Tools().SetTool(PreviewTool::Arrow);
        // The image area is cached for At and for turning window points into image points.
        area = preview->GetImageArea();
        // Notices raised while setting up are dropped.
        heard_.clear();
    }
    void TearDown() override
    {
        preview->Destroy();
        // Events queued by the test are handled before the point list is cleared.
        RunPendingEvents();
        points.Clear();
        GuiTest::TearDown();
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Heard& heard : heard_)
            codes.push_back(heard.code);
        return codes;
    }
    // Window point of an image point at 1/1.
    wxPoint At(wxPoint image) const
    {
        // Valid only at 1/1: an image point minus the visible top-left gives the offset in the
        // view, and the image area's corner places that offset in the window.
        return image - preview->GetVisibleRect().GetTopLeft() + area.GetTopLeft();
    }
    void Press(wxPoint at, int modifiers = 0) { SendMouse(preview, wxEVT_LEFT_DOWN, at, true, modifiers); }
    void Move(wxPoint at, bool down, int modifiers = 0)
    {
        SendMouse(preview, wxEVT_MOTION, at, down, modifiers);
    }
    void Release(wxPoint at, int modifiers = 0) { SendMouse(preview, wxEVT_LEFT_UP, at, false, modifiers); }
    // A press, one motion with the button down, and a release at the end point.
    void Drag(wxPoint from, wxPoint to, int modifiers = 0)
    {
        Press(from, modifiers);
        Move(to, true, modifiers);
        Release(to, modifiers);
    }
    PreviewChildGenericControlPoint* AddPoint(wxPoint position)
    {
        // The new point is added to the fixture's list within the preview's filter rectangle; its
        // size is set to 100.
        auto* point = new PreviewChildGenericControlPoint(&points, preview->GetFilterRect(), wxFont(),
                                                          position, setMap, "bv.orrery");
        point->SetSize(100);
        return point;
    }

    FakeImage image{1200, 900, 3, 1};
    // The one list of control points the preview is given.
    PreviewChildObjectList points{1, "points"};
    PreviewChildGenericControlPoint::SliderSetMap setMap;
    Preview* preview = nullptr;
    wxRect area;
    std::vector<Heard> heard_;
    // Called with the copy slot of a drag-copy request; empty unless a test sets it.
    std::function<void(PreviewChildObject**)> onCopy;
    int wheelsPassedOn = 0;
};

} // namespace

// Key state 8 makes the hand active. Dragging from (200, 150) to (150, 120) moves the view centre
// by (50, 30), since the content follows the pointer. Dropping the keys during the drag brings the
// arrow at once. Pressing 8 during a drag changes nothing until the release. State 4 then gives
// the arrow and 4 | 8 gives zoom-in.
TEST_F(PreviewMouseTest, SpaceAndControlSwitchToolsButNotDuringADrag)
{
    preview->Tools().SetKeyState(8);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Hand);
    const wxRealPoint centre = preview->GetViewCentre();
    Press({200, 150});
    Move({150, 120}, true);
    EXPECT_EQ(preview->GetViewCentre(), centre + wxRealPoint(50, 30)); // the hand pans
    preview->Tools().SetKeyState(0);
    EXPECT_EQ(preview->Tools().GetActiveTool(),
              PreviewTool::Arrow); // released during the drag: the arrow at once
    Release({150, 120});

    Press({200, 150});
    preview->Tools().SetKeyState(8);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Arrow); // pressed during a drag: nothing changes
    Release({200, 150});
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Hand);
    preview->Tools().SetKeyState(4);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Arrow);
    preview->Tools().SetKeyState(4 | 8);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::ZoomIn);
    preview->Tools().SetKeyState(0);

    // Tool 6 is the arrow while the image fits.
    preview->Tools().SetCustomTool("pick", cursor_hand_open_16_xpm, nullptr, -1, -1, -1, -1);
    EXPECT_EQ(preview->Tools().GetTool(), PreviewTool::Custom);
    preview->Tools().SetTool(PreviewTool::CustomOrArrow);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Custom);
    preview->SetZoomMode(PreviewZoomMode::Fit);
    // After the zoom mode turns to fit, SetActiveTool(0) is what brings the arrow in.
    preview->Tools().SetActiveTool(0);
    EXPECT_EQ(preview->Tools().GetActiveTool(), PreviewTool::Arrow);
}

TEST_F(PreviewMouseTest, ArrowClicksAndBands)
{
    // Four pixels apart is a click, code 2; three and three apart is a band, code 3.
    Drag({100, 100}, {104, 100}); // 4 pixels: a click
    Drag({100, 100}, {103, 103}); // 18 squared: a band
    ASSERT_EQ(Codes(), (std::vector<int>{2, 3}));
    const wxPoint corner = preview->GetVisibleRect().GetTopLeft();
    // The band is reported in image coordinates, and 100 to 103 counts as 4 pixels each way.
    EXPECT_EQ(heard_[1].rect, wxRect(corner + wxPoint(100, 100) - area.GetTopLeft(), wxSize(4, 4)));
    EXPECT_EQ(heard_[1].extra, 0);
    // With Alt and Shift, extra is 3 and the band from (100, 100) to (90, 120) is 11 x 21.
    Drag({100, 100}, {90, 120}, wxMOD_ALT | wxMOD_SHIFT);
    EXPECT_EQ(heard_[2].extra, 3);
    EXPECT_EQ(heard_[2].rect.GetSize(), wxSize(11, 21));
}

TEST_F(PreviewMouseTest, ZoomToolsStepOrZoomToTheBand)
{
    // A zoom-in click is code 1 and steps from 1/1 to the next step, 3/1; the zoom's num and den
    // ride in the notification.
    preview->Tools().SetTool(PreviewTool::ZoomIn);
    Drag({100, 100}, {100, 100});
    ASSERT_EQ(Codes(), (std::vector<int>{1}));
    int num = 0, den = 0;
    preview->GetZoom(&num, &den);
    EXPECT_EQ(wxPoint(num, den), wxPoint(3, 1));
    EXPECT_EQ(heard_[0].point, wxPoint(3, 1));
    EXPECT_EQ(heard_[0].extra, 0);
    // Alt at the press zooms the other way.
    Drag({100, 100}, {100, 100}, wxMOD_ALT);
    preview->GetZoom(&num, &den);
    EXPECT_EQ(wxPoint(num, den), wxPoint(1, 1));
    // A band with the zoom-in tool shows the band.
    Drag({100, 100}, {150, 130});
    preview->GetZoom(&num, &den);
    EXPECT_GT(num, 1);
    // A band with the zoom-out tool steps out once.
    preview->SetZoom(1, 1, 1.0);
    preview->Tools().SetTool(PreviewTool::ZoomOut);
    // With the zoom-out tool a band steps out once, from 1/1 to 1/2, instead of fitting the band.
    Drag({100, 100}, {150, 130});
    preview->GetZoom(&num, &den);
    EXPECT_EQ(wxPoint(num, den), wxPoint(1, 2));
}

TEST_F(PreviewMouseTest, TheWheelScrollsOrPassesOn)
{
    const wxRealPoint centre = preview->GetViewCentre();
    // One notch down scrolls 3 pixels, and with Shift 100 more. With Control the scroll is
    // sideways, and half a notch waits until the next half completes a step.
    SendWheel(preview, {200, 150}, -120);
    EXPECT_EQ(preview->GetViewCentre(), centre + wxRealPoint(0, 3));
    SendWheel(preview, {200, 150}, -120, wxMOD_SHIFT);
    EXPECT_EQ(preview->GetViewCentre(), centre + wxRealPoint(0, 103));
    SendWheel(preview, {200, 150}, -60, wxMOD_CONTROL);
    EXPECT_EQ(preview->GetViewCentre(), centre + wxRealPoint(0, 103)); // half a notch waits
    SendWheel(preview, {200, 150}, -60, wxMOD_CONTROL);
    EXPECT_EQ(preview->GetViewCentre(), centre + wxRealPoint(3, 103));
    EXPECT_EQ(wheelsPassedOn, 0);

    // At 1/4 the whole image fits, so there is nothing to scroll and the wheel goes on to the
    // frame.
    preview->SetZoom(1, 4, 1.0); // the whole image fits
    SendWheel(preview, {200, 150}, -120);
    EXPECT_EQ(wheelsPassedOn, 1);
}

TEST_F(PreviewMouseTest, ObjectsTakeThePointerAndShiftDragsReportOffsets)
{
    // A press on the point selects it and the drag moves it by (10, 5) without any notification to
    // the frame.
    PreviewChildGenericControlPoint* point = AddPoint({200, 150});
    const wxPoint at = At({200, 150});
    Press(at);
    EXPECT_TRUE(point->IsSelected());
    Move(at + wxPoint(10, 5), true);
    Release(at + wxPoint(10, 5));
    EXPECT_EQ(point->GetPosition(), wxPoint(210, 155));
    EXPECT_TRUE(Codes().empty());

    // Shift without Alt: the parent hears the offset in image pixels, a third at 3/1.
    preview->SetZoom(3, 1, 1.0);
    // The point's window position at 3/1 is found from its screen position in view 0 plus the
    // image area's corner.
    const wxPoint screen =
        point->ScreenPosition(preview->GetViewInfo(0)) + preview->GetImageArea().GetTopLeft();
    Press(screen, wxMOD_SHIFT);
    Move(screen + wxPoint(10, -7), true, wxMOD_SHIFT);
    Release(screen + wxPoint(10, -7), wxMOD_SHIFT);
    // A Shift drag on the point reports code 3, a 1 x 1 rectangle at the point, and then code 8
    // with the offset (10, −7) / 3, that is (3, −2); the point itself stays.
    ASSERT_EQ(Codes(), (std::vector<int>{3, 8}));
    EXPECT_EQ(heard_[0].rect, wxRect(210, 155, 1, 1));
    EXPECT_EQ(heard_[1].point, wxPoint(3, -2));
    EXPECT_EQ(point->GetPosition(), wxPoint(210, 155));
}

TEST_F(PreviewMouseTest, AnAltDragMovesTheCopyTheParentGives)
{
    PreviewChildGenericControlPoint* point = AddPoint({200, 150});
    PreviewChildObject* copy = nullptr;
    // The handler swaps a clone into the slot, so the drag moves the clone while the original
    // keeps (200, 150).
    onCopy = [&](PreviewChildObject** slot) { *slot = copy = (*slot)->Clone(); };
    const wxPoint at = At({200, 150});
    Press(at, wxMOD_ALT);
    Move(at + wxPoint(20, 10), true, wxMOD_ALT);
    Release(at + wxPoint(20, 10), wxMOD_ALT);
    // An Alt drag on the point raises code 7 only.
    ASSERT_EQ(Codes(), (std::vector<int>{7}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(point->GetPosition(), wxPoint(200, 150));
    EXPECT_EQ(copy->GetPosition(), wxPoint(220, 160));
}

TEST_F(PreviewMouseTest, RightPressesCustomToolsAndTheHandReport)
{
    // A right click raises code 9 with extra 1 and the point in image coordinates, and leaves no
    // capture behind.
    SendMouse(preview, wxEVT_RIGHT_DOWN, {100, 100});
    SendMouse(preview, wxEVT_RIGHT_UP, {100, 100});
    ASSERT_EQ(Codes(), (std::vector<int>{9}));
    EXPECT_EQ(heard_[0].extra, 1);
    EXPECT_EQ(heard_[0].point,
              preview->GetVisibleRect().GetTopLeft() + wxPoint(100, 100) - area.GetTopLeft());
    EXPECT_FALSE(preview->Tools().IsCaptured());

    preview->Tools().SetTool(PreviewTool::Hand);
    Drag({100, 100}, {100, 100});
    // A hand click ends with code 10.
    EXPECT_EQ(Codes().back(), 10);

    preview->Tools().SetCustomTool("pick", cursor_hand_open_16_xpm, nullptr, -1, -1, -1, -1);
    heard_.clear();
    // A drag with the custom tool raises codes 4, 5 and 6, each carrying the tool's name and extra
    // 1; the last point is 10 pixels right of the first.
    Drag({100, 100}, {110, 100});
    ASSERT_EQ(Codes(), (std::vector<int>{4, 5, 6}));
    for (const Heard& heard : heard_)
    {
        EXPECT_EQ(heard.text, "pick");
        EXPECT_EQ(heard.extra, 1);
    }
    EXPECT_EQ(heard_[2].point - heard_[0].point, wxPoint(10, 0));

    heard_.clear();
    preview->Notify(PreviewNotifyCode::PanelButton);
    EXPECT_EQ(Codes(), (std::vector<int>{11}));
}

// Points shown only when selected show all the same while the pointer is over the preview, as its
// enter, motion and leave events tell: the display server is never asked during a paint.
TEST_F(PreviewMouseTest, PointsShownOnlyWhenSelectedShowWhileThePointerIsOver)
{
    PreviewChildGenericControlPoint* point = AddPoint({200, 150});
    point->SetDrawOnlySelected(true);
    const wxSize size = preview->GetClientSize();
    // Pending events are handled before painting the whole client area into an image.
    auto shot = [&]
    {
        RunPendingEvents();
        return PaintToImage(size,
                            [&](wxDC& dc) { preview->Painter().Draw(dc, wxRegion(0, 0, size.x, size.y)); });
    };
    // The image taken before any pointer event, with the point hidden, is the reference for each
    // step.
    const wxImage hidden = shot();
    // True when any pixel differs from the reference, meaning the point is drawn.
    auto shown = [&]
    {
        const wxImage now = shot();
        int differing = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                differing += PixelAt(now, x, y) != PixelAt(hidden, x, y);
        return differing > 0;
    };
    const struct
    {
        wxEventType type;
        wxPoint at;
        bool down, shown;
    } steps[] = {
        {wxEVT_ENTER_WINDOW, {5, 5}, false, true},   {wxEVT_LEAVE_WINDOW, {-1, 5}, false, false},
        {wxEVT_MOTION, At({300, 200}), false, true}, {wxEVT_LEAVE_WINDOW, {400, 5}, false, false},
        {wxEVT_LEFT_DOWN, At({30, 20}), true, true}, {wxEVT_MOTION, {-40, 20}, true, true},
        {wxEVT_LEFT_UP, {-40, 20}, false, false},
    };
    for (const auto& step : steps)
    {
        SendMouse(preview, step.type, step.at, step.down);
        EXPECT_EQ(shown(), step.shown) << step.at.x << "," << step.at.y;
    }
}

TEST_F(PreviewMouseTest, ALostCaptureEndsTheDragOnThePoint)
{
    // Records the type of each update event the point list sends.
    struct Types : PreviewUpdateListener
    {
        void OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject*,
                             wxRect*) override
        {
            types.push_back(static_cast<int>(event->GetType()));
        }
        std::vector<int> types;
    } heard;
    PreviewChildGenericControlPoint* point = AddPoint({200, 150});
    points.AddListener(&heard);
    const wxPoint at = At({200, 150});
    Press(at);
    Move(at + wxPoint(5, 5), true);
    heard.types.clear();
    // A capture-lost event is sent to the preview as if the system took the mouse away during the
    // drag.
    wxMouseCaptureLostEvent lost(preview->GetId());
    preview->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(preview->Tools().IsCaptured());
    // The point hears the release at the press: the geometry edit ends (10) and so does the
    // interaction (2).
    ASSERT_GE(heard.types.size(), 2u);
    EXPECT_EQ(heard.types.front(), 10);
    EXPECT_EQ(heard.types.back(), 2);
    // The point keeps the (5, 5) it was dragged by before the capture was lost.
    EXPECT_EQ(point->GetPosition(), wxPoint(205, 155));
    // The listener lives on this test's stack, so it is removed before the test returns.
    points.RemoveListener(&heard);
    // A capture the preview still holds is released so that it does not outlast the test.
    if (preview->HasCapture())
        preview->ReleaseMouse();
}
