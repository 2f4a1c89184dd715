/*
 * Tests the viewport on its own, with no window: zoom steps, clamping, coordinate mapping,
 * panning, split areas and the cleared state. Each test starts from MakeViewport, whose calls run
 * in a set order. The image and view size go in first. The steps are then built from the client
 * size, and the centre is set last. This order matters because the zoom snap and the clamping read
 * what the earlier calls stored.
 */
#include "preview/PreviewViewport.h"

#include <gtest/gtest.h>

namespace
{
// The client size every call gets. It is smaller than the 1000 x 700 image at 1/1, so the view can
// pan both ways.
const wxSize Client(400, 400);

// A 1000 x 700 image in an unframed 400 x 400 window at 1/1, its steps built.
PreviewViewport MakeViewport(PreviewViewMode mode = PreviewViewMode::Original,
                             PreviewZoomMode zoomMode = PreviewZoomMode::Fraction)
{
    PreviewViewport viewport(mode, zoomMode, false);
    viewport.SetImage(wxRect(0, 0, 1000, 700), wxSize(1000, 700));
    viewport.UpdateViewSize(Client);
    viewport.BuildZoomSteps(Client);
    viewport.SetViewCentre(wxRealPoint(500, 350), CentreBoth, Client);
    return viewport;
}
} // namespace

TEST(PreviewViewport, ZoomSnapsToItsStepsAndTellsWhetherItChanged)
{
    PreviewViewport viewport = MakeViewport();
    // SetZoom returns whether the zoom changed: 1/1 is already current, so false; 1/2 is a step
    // and differs, so true.
    EXPECT_FALSE(viewport.SetZoom(1, 1, 1.0));
    EXPECT_TRUE(viewport.SetZoom(1, 2, 1.0));
    EXPECT_EQ(viewport.GetZoomDen(), 2);
    // Not a step: the fraction that fits the image into the 400 x 400 view.
    EXPECT_TRUE(viewport.SetZoom(5, 7, 1.0));
    // 5/7 snaps to the fit fraction. 1000 / 3 is about 334 pixels, inside 400, while 1000 / 2 =
    // 500 is not, so the denominator is 3.
    EXPECT_EQ(viewport.GetZoomNum(), 1);
    EXPECT_EQ(viewport.GetZoomDen(), 3);

    viewport.SetZoom(1, 1, 1.0);
    // ZoomStepFrom counts steps from the current zoom, so one step up from 1/1 gives 3/1.
    EXPECT_EQ(viewport.ZoomStepFrom(1), (ZoomFraction{3, 1}));
    // A count past either end clamps to the last step or to the first, which is the fit entry {0,
    // 0}.
    EXPECT_EQ(viewport.ZoomStepFrom(100), (ZoomFraction{3, 1}));
    EXPECT_EQ(viewport.ZoomStepFrom(-100), (ZoomFraction{0, 0}));
}

TEST(PreviewViewport, TheViewStaysInsideTheImage)
{
    PreviewViewport viewport = MakeViewport();
    // Centre (0, 0) clamps the 400-wide view to the image's top-left edge, which moves the stored
    // centre to half the view, (200, 200).
    viewport.SetViewCentre(wxRealPoint(0, 0), CentreBoth, Client);
    EXPECT_EQ(viewport.GetVisibleRect(), wxRect(0, 0, 400, 400));
    EXPECT_EQ(viewport.GetViewCentre(), wxRealPoint(200, 200));
    // A far centre clamps to the opposite edges: 1000 - 400 = 600 and 700 - 400 = 300.
    viewport.SetViewCentre(wxRealPoint(5000, 5000), CentreBoth, Client);
    EXPECT_EQ(viewport.GetVisibleRect(), wxRect(600, 300, 400, 400));
    EXPECT_TRUE(viewport.CanPan());

    viewport.SetZoom(0, 0, 1.0); // fit: the whole image shows and nothing pans
    viewport.SetViewCentre(wxRealPoint(500, 350), CentreBoth, Client);
    EXPECT_EQ(viewport.GetVisibleRect(), wxRect(0, 0, 1000, 700));
    EXPECT_FALSE(viewport.CanPan());
}

TEST(PreviewViewport, WindowAndImagePointsMapBothWays)
{
    PreviewViewport viewport = MakeViewport();
    viewport.SetViewCentre(wxRealPoint(5000, 5000), CentreBoth, Client);
    const wxPoint origin = viewport.GetImageArea().GetTopLeft();
    EXPECT_EQ(viewport.ImageRectToWindow(wxRect(610, 310, 10, 10)),
              wxRect(origin + wxPoint(10, 10), wxSize(10, 10)));
    // With the view's left and top at 600 and 300, window point (10, 10) maps to image (610, 310).
    // WindowToImage gives it as a real point and ImagePointOf as an integer pixel.
    EXPECT_EQ(viewport.WindowToImage(wxPoint(10, 10)), wxRealPoint(610, 310));
    EXPECT_EQ(viewport.ImagePointOf(wxPoint(10, 10)), wxPoint(610, 310));
    EXPECT_TRUE(viewport.ImageRectToWindow(wxRect(0, 0, 10, 10)).IsEmpty()); // scrolled away
}

TEST(PreviewViewport, PanningMovesTheCentreAgainstThePointerInImagePixels)
{
    const struct
    {
        int num, den;
        wxPoint delta;
        wxRealPoint centre;
    } cases[] = {
        {1, 1, {10, -4}, {490, 354}},
        {1, 2, {10, -4}, {480, 358}}, // a window pixel covers two image pixels
        {3, 1, {9, 3}, {497, 349}},
    };
    for (const auto& c : cases)
    {
        PreviewViewport viewport = MakeViewport();
        viewport.SetZoom(c.num, c.den, 1.0);
        // The centre moves by minus the window delta times den / num. At 1/2, (10, -4) becomes
        // (-20, +8), giving (480, 358); at 3/1, (9, 3) becomes (-3, -1), giving (497, 349).
        EXPECT_EQ(viewport.PanCentre(wxRealPoint(500, 350), c.delta), c.centre) << c.num << "/" << c.den;
    }
}

TEST(PreviewViewport, SplitSidesAndTheirHitTests)
{
    PreviewViewport viewport = MakeViewport(PreviewViewMode::SideBySide);
    const wxRect first = viewport.GetImageArea(), second = viewport.GetSecondArea();
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_GT(second.x, first.GetRight());
    EXPECT_TRUE(viewport.OnFirstSide(first.GetTopLeft()));
    EXPECT_FALSE(viewport.OnFirstSide(second.GetTopLeft()));
    EXPECT_EQ(viewport.SideOrigin(false), second.GetTopLeft());
    const wxRect client(Client);
    EXPECT_EQ(viewport.HitTestArea(second.GetTopLeft(), client), PreviewPart::Image);
    EXPECT_EQ(viewport.HitTestArea(wxPoint(500, 10), client), PreviewPart::Outside);

    viewport.SetViewMode(PreviewViewMode::Original);
    EXPECT_TRUE(viewport.OnFirstSide(second.GetTopLeft()));             // one side only
    EXPECT_EQ(viewport.ToggleAutoSplit(), PreviewViewMode::SideBySide); // 1000 x 700 stacks by shape
}

TEST(PreviewViewport, ClearingTheImageEmptiesTheView)
{
    PreviewViewport viewport = MakeViewport(PreviewViewMode::SeparatorVertical);
    viewport.FollowSeparatorView();
    EXPECT_TRUE(viewport.IsSeparatorView());
    // The zoom, centre and separator calls below run with no image. The zoom stays at 1/1 instead
    // of snapping to 3/1, and no separator view is taken up.
    viewport.ClearImage();
    viewport.SnapZoom(3, 1);
    viewport.SetViewCentre(wxRealPoint(0, 0), CentreBoth, Client);
    viewport.FollowSeparatorView();
    EXPECT_FALSE(viewport.HasImage());
    EXPECT_EQ(viewport.GetZoomNum(), 1);
    EXPECT_EQ(viewport.GetZoomDen(), 1);
    EXPECT_TRUE(viewport.GetVisibleRect().IsEmpty());
    EXPECT_FALSE(viewport.IsSeparatorView());
}
