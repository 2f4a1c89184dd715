/*
 * Tests a Navigator that tracks a main Preview of a 1200 x 900 fake image. SetUp builds the main
 * preview at 1/1 in 400 x 300 and the navigator beside it, then makes the navigator track that
 * preview and registers it as the preview's loupe. A PinSink receives the pin button's clicks. The
 * tests drive the pair through synthetic mouse events and direct calls. They check that the
 * navigator's rectangle and the main preview's visible area stay equal, how loupe mode follows,
 * picks and locks, and that wheel events pass through unhandled.
 */
#include <gtest/gtest.h>

#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildNavigatorRect.h"
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/tests/support/GuiTest.h"

#include <wx/uiaction.h>

namespace
{

// The owner's click router.
class PinSink : public wxEvtHandler
{
public:
    void OnPin(wxCommandEvent&) { ++clicks; }
    int clicks = 0;
};

// A 1200 x 900 image: the main preview shows 400 x 300 of it at 1/1, the navigator the whole of
// it at 1/4 in 300 x 225.
class NavigatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Parks the system pointer and flushes the events this causes before any preview is
        // created.
        wxUIActionSimulator().MouseMove(1590, 1190);
        RunPendingEvents();
        main = new Preview(frame, {.id = 1001,
                                   .zoom = {1, 1},
                                   .record = image.Record(),
                                   .position = wxPoint(0, 0),
                                   .size = wxSize(400, 300)});
        main->SetSize(0, 0, 400, 300);
        main->BuildZoomSteps();
        // Arguments: "Area.View" is the prefix for button names collected into names (checked as
        // "Area.View.Pin" below), and sink with OnPin receives the pin button's command events.
        navigator = new Navigator(frame, wxID_ANY, 1002, wxPoint(450, 0), wxSize(300, 245), image.Record(),
                                  nullptr, nullptr, nullptr, nullptr, "Area.View", &sink,
                                  wxCommandEventHandler(PinSink::OnPin), &names, false);
        navigator->SetSize(450, 0, 300, 245);
        // The two links run both ways: the navigator follows main, and main's tools report to the
        // navigator as their loupe. TearDown clears the loupe link first, before the base
        // teardown.
        navigator->SetTrackedPreview(main);
        main->Tools().SetLoupe(navigator);
    }
    void TearDown() override
    {
        main->Tools().ClearLoupe();
        GuiTest::TearDown();
    }

    PreviewChildNavigatorRect* Rect() const { return navigator->GetViewRect(); }
    // The navigator preview's window point of an image point.
    wxPoint At(wxPoint image) const
    {
        Preview* own = navigator->GetPreview();
        int num = 1, den = 1;
        own->GetZoom(&num, &den);
        return own->GetImageArea().GetTopLeft() + wxPoint(image.x * num / den, image.y * num / den);
    }

    FakeImage image{1200, 900, 3, 1};
    Preview* main = nullptr;
    Navigator* navigator = nullptr;
    Navigator::ButtonNames names;
    PinSink sink;
};

} // namespace

// The press at image (800, 600) centres the 400 x 300 area there, giving a corner of (800 - 200,
// 600 - 150) = (600, 450). Moving 100 right shifts it to 700. A move of (300, 300) would reach
// (1000, 750), which is clamped to (1200 - 400, 900 - 300) = (800, 600).
TEST_F(NavigatorTest, APressBesideTheRectangleScrollsTheMainPreviewThere)
{
    ASSERT_NE(Rect(), nullptr);
    EXPECT_EQ(Rect()->GetRect(), main->GetVisibleRect());
    EXPECT_EQ(names.begin()->second, "Area.View.Pin");

    Preview* own = navigator->GetPreview();
    SendMouse(own, wxEVT_LEFT_DOWN, At({800, 600}), true);
    EXPECT_EQ(main->GetVisibleRect(), wxRect(600, 450, 400, 300));
    EXPECT_EQ(Rect()->GetRect(), main->GetVisibleRect());
    // The same press drags on, and the rectangle stays inside the image.
    SendMouse(own, wxEVT_MOTION, At({900, 600}), true);
    EXPECT_EQ(main->GetVisibleRect(), wxRect(700, 450, 400, 300));
    SendMouse(own, wxEVT_MOTION, At({1200, 900}), true);
    EXPECT_EQ(main->GetVisibleRect(), wxRect(800, 600, 400, 300));
    SendMouse(own, wxEVT_LEFT_UP, At({1200, 900}));
    EXPECT_EQ(Rect()->GetRect(), main->GetVisibleRect());
}

TEST_F(NavigatorTest, TheRectangleFollowsTheMainPreviewWithoutScrollingItBack)
{
    // After the main preview moves or zooms, the navigator rectangle takes its new visible area,
    // and main's own area stays where CentreOn put it.
    main->CentreOn(wxRealPoint(500.5, 400.25), 0x900);
    const wxRect visible = main->GetVisibleRect();
    EXPECT_EQ(Rect()->GetRect(), visible);
    EXPECT_EQ(main->GetVisibleRect(), visible);
    main->SetZoom(3, 1, 1.0);
    EXPECT_EQ(Rect()->GetRect(), main->GetVisibleRect());

    // A new image gives a fresh rectangle over the main preview's area.
    navigator->SetupImage();
    ASSERT_NE(Rect(), nullptr);
    EXPECT_EQ(Rect()->GetRect(), main->GetVisibleRect());
}

TEST_F(NavigatorTest, TheLoupeFollowsPicksAndLocks)
{
    // Outside loupe mode, picking a lock point does nothing.
    navigator->BeginPickLockPoint(); // nothing outside loupe mode
    EXPECT_FALSE(navigator->IsPickingLockPoint());
    navigator->SetLoupeMode(true, false);
    EXPECT_TRUE(navigator->IsLoupe());
    // Loupe mode removes the navigator rectangle and shows the pin button unpressed. The loupe
    // starts at the image centre, (1200 / 2, 900 / 2) = (600, 450).
    EXPECT_EQ(Rect(), nullptr);
    EXPECT_TRUE(navigator->GetPinButton()->IsShown());
    EXPECT_FALSE(navigator->GetPinButton()->GetValue());
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(600, 450));

    wxPoint point(100, 80);
    navigator->OnPreviewPointer(main, &point);
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(100, 80));

    // Picking presses the pin button and switches its tooltip, but the loupe still follows the
    // pointer until it is locked.
    navigator->BeginPickLockPoint();
    EXPECT_TRUE(navigator->IsPickingLockPoint());
    EXPECT_TRUE(navigator->GetPinButton()->GetValue());
    EXPECT_EQ(navigator->GetPinButton()->GetToolTipText(), "UnlockLoupe");
    point = wxPoint(300, 200);
    navigator->OnPreviewPointer(main, &point);
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(300, 200)); // picking still follows

    // Turning off following locks the loupe and ends picking. From then on, pointer reports from
    // main leave the centre in place, and reports from any other preview are ignored.
    navigator->SetLoupeFollowing(false);
    EXPECT_TRUE(navigator->IsLoupeLocked());
    EXPECT_FALSE(navigator->IsPickingLockPoint());
    point = wxPoint(700, 500);
    navigator->OnPreviewPointer(main, &point);
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(300, 200));    // locked: only marked
    navigator->OnPreviewPointer(navigator->GetPreview(), &point); // not the tracked preview
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(300, 200));

    // Leaving the loupe and coming back keeps the lock point.
    navigator->SetLoupeMode(false, false);
    EXPECT_NE(Rect(), nullptr);
    navigator->SetLoupeMode(true, false);
    EXPECT_EQ(navigator->GetLoupeCentre(), wxPoint(300, 200));
    EXPECT_TRUE(navigator->IsLoupeLocked());

    // A click on the pin button is routed through the sink's handler exactly once.
    SendMouse(navigator->GetPinButton(), wxEVT_LEFT_DOWN, {3, 3}, true);
    SendMouse(navigator->GetPinButton(), wxEVT_LEFT_UP, {3, 3});
    EXPECT_EQ(sink.clicks, 1);
}

// ProcessEvent returning false means the navigator leaves the wheel event unhandled, so it can go
// on to other handlers.
TEST_F(NavigatorTest, TheWheelIsNotConsumed)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(navigator);
    EXPECT_FALSE(navigator->GetEventHandler()->ProcessEvent(wheel));
}
