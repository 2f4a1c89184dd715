/*
 * Tests PreviewSeparator, a line across a preview area that splits the area into side 0, which
 * shows the effect, and side 1, which shows the original. Points are in area coordinates; the area
 * is 200 x 100 at (10, 20) in a 220 x 140 client. The helpers build a vertical separator from
 * (100, 0) to (100, 100) and simulate a press, a drag and a release. The tests check which side
 * each point falls on, dragging of the line and its ends, turning by the handle, hit testing,
 * clamping when the line is dragged outside, resizing, and the static Intersect.
 */
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewSeparator.h"

#include <gtest/gtest.h>

namespace
{
// An area of 200 x 100 at (10, 20) in a client of 220 x 140.
const wxRect area(10, 20, 200, 100);
const wxSize client(220, 140);
// A default view, shared by the helpers that pass one to the mouse handlers.
const PreviewViewInfo view;

// The two trailing values are 17 and 14 with a handle; -1 for both gives a separator without a
// handle.
PreviewSeparator Vertical(bool freeMode, bool handle)
{
    return PreviewSeparator(nullptr, wxRect(0, 0, 2000, 1000), wxFont(), area, client, wxPoint(100, 0),
                            wxPoint(100, 100), freeMode, handle ? 17 : -1, handle ? 14 : -1);
}

// Which side shows the effect at a few points: 0 inside side 0, 1 inside side 1.
void ExpectSides(const PreviewSeparator& s, std::initializer_list<std::pair<wxPoint, int>> points)
{
    const wxRegion effect = s.GetRegion(0), original = s.GetRegion(1);
    for (const auto& [p, side] : points)
    {
        // Each point must lie in exactly the region of its expected side and outside the other.
        EXPECT_EQ(effect.Contains(p) == wxInRegion, side == 0) << p.x << "," << p.y;
        EXPECT_EQ(original.Contains(p) == wxInRegion, side == 1) << p.x << "," << p.y;
    }
}

// Pressing, dragging and releasing at the same end point, as one gesture.
void Drag(PreviewSeparator& s, wxPoint from, wxPoint to)
{
    s.OnLeftDown(from, view, nullptr, false);
    s.OnDrag(to, view, nullptr);
    s.OnLeftUp(to, view, nullptr, false);
}

TEST(Separator, VerticalLineHalvesTheAreaAndMovesSideways)
{
    PreviewSeparator s = Vertical(false, false);
    // For the line running down at x = 100, the effect is on the right; points just beside it fall
    // on either side.
    ExpectSides(s, {{{150, 50}, 0}, {{50, 50}, 1}, {{101, 99}, 0}, {{99, 0}, 1}});
    // Dragging the line moves it 30 sideways; the 30 downwards is ignored, so the start goes from
    // (100, 0) to (130, 0).
    Drag(s, wxPoint(100, 50), wxPoint(130, 80));
    EXPECT_EQ(s.GetStart(), wxPoint(130, 0));
    ExpectSides(s, {{{140, 50}, 0}, {{120, 50}, 1}});
    EXPECT_EQ(s.GetPosition(), wxPoint(130, 50));
    // The end points span the whole client: x is 130 plus the area's offset of 10, and y runs from
    // 0 to the client height of 140.
    wxPoint a, b;
    s.GetEndPoints(&a, &b);
    EXPECT_EQ(a, wxPoint(140, 0)); // the client's top edge, in window coordinates
    EXPECT_EQ(b, wxPoint(140, 140));
}

TEST(Separator, HorizontalLineShowsTheEffectBelow)
{
    PreviewSeparator s = Vertical(false, false);
    // Running leftwards, the line shows the effect below it, just as running downwards it shows
    // the effect to the right.
    s.SetLine(wxPoint(200, 50), wxPoint(0, 50));
    ExpectSides(s, {{{50, 75}, 0}, {{50, 25}, 1}});
}

TEST(Separator, HandleTurnsTheLineAQuarterBothWays)
{
    PreviewSeparator s = Vertical(false, true);
    // The handle hangs from where the line enters the client rectangle, above the area.
    EXPECT_EQ(s.GetHandleRect(), wxRect(100, -20, 17, 20));
    wxPoint handle;
    s.GetHandlePosition(&handle);
    // In window coordinates: (100 + 10, -20 + 20).
    EXPECT_EQ(handle, wxPoint(110, 0));
    // A click on the handle with no movement turns the line a quarter, from vertical to running
    // leftwards at y = 50.
    Drag(s, wxPoint(105, -10), wxPoint(105, -10));
    EXPECT_EQ(s.GetStart(), wxPoint(200, 50));
    EXPECT_EQ(s.GetEnd(), wxPoint(100, 50));
    ExpectSides(s, {{{50, 75}, 0}, {{50, 25}, 1}});
    // Now it enters at the client's right edge, the handle to the left of it.
    EXPECT_EQ(s.GetHandleRect(), wxRect(193, 50, 17, 20));
    // Clicking the handle again at its new place turns the line back to vertical.
    Drag(s, wxPoint(200, 60), wxPoint(200, 60));
    EXPECT_EQ(s.GetStart(), wxPoint(100, 0));
    ExpectSides(s, {{{150, 50}, 0}, {{50, 50}, 1}});
}

TEST(Separator, PartsUnderThePointer)
{
    PreviewSeparator free = Vertical(true, false);
    PreviewSeparator fixed = Vertical(false, false);
    const struct
    {
        wxPoint p;
        int inFreeMode, fixedMode;
    } cases[] = {
        {{100, 5}, PreviewSeparator::PartStart, PreviewSeparator::PartLine},
        {{103, 95}, PreviewSeparator::PartEnd, PreviewSeparator::PartLine},
        {{100, 50}, PreviewSeparator::PartLine, PreviewSeparator::PartLine},
        {{104, 50}, PreviewSeparator::PartNone, PreviewSeparator::PartNone},
        {{105, -10}, PreviewSeparator::PartNone, PreviewSeparator::PartNone}, // no handle, never hit
    };
    for (const auto& c : cases)
    {
        // The failing point is printed with each check.
        EXPECT_EQ(free.HitPart(c.p), c.inFreeMode) << c.p.x << "," << c.p.y;
        EXPECT_EQ(fixed.HitPart(c.p), c.fixedMode) << c.p.x << "," << c.p.y;
    }
}

TEST(Separator, EndsMoveAloneOnlyInFreeMode)
{
    PreviewSeparator free = Vertical(true, false);
    // In free mode, dragging near the end moves only the end, from (100, 100) to (150, 100).
    Drag(free, wxPoint(100, 95), wxPoint(150, 95));
    EXPECT_EQ(free.GetStart(), wxPoint(100, 0));
    EXPECT_EQ(free.GetEnd(), wxPoint(150, 100));

    PreviewSeparator fixed = Vertical(false, false);
    // The same drag in fixed mode moves the whole line sideways by 50.
    Drag(fixed, wxPoint(100, 95), wxPoint(150, 95));
    EXPECT_EQ(fixed.GetStart(), wxPoint(150, 0));
    EXPECT_EQ(fixed.GetEnd(), wxPoint(150, 100));
}

TEST(Separator, LineDraggedOutComesBackThroughTheNearestCorner)
{
    PreviewSeparator s = Vertical(false, false);
    // A line dragged 300 to the right leaves the area and is clamped back through the corner at
    // (199, 99), which makes it cross the area again.
    Drag(s, wxPoint(100, 50), wxPoint(400, 50));
    EXPECT_EQ(s.GetStart(), wxPoint(199, 99));
    EXPECT_EQ(s.GetEnd(), wxPoint(199, 199));
    EXPECT_TRUE(s.HasCrossings());

    PreviewSeparator slanted = Vertical(false, false);
    slanted.SetLine(wxPoint(0, 0), wxPoint(200, 100));
    // The slanted line dragged far above comes back with its start at the top-right corner (200,
    // 0).
    Drag(slanted, wxPoint(100, 50), wxPoint(100, -250));
    EXPECT_EQ(slanted.GetStart(), wxPoint(200, 0));

    // Both points on one spot: the start snaps to the corner.
    PreviewSeparator free = Vertical(true, false);
    Drag(free, wxPoint(100, 3), wxPoint(100, 103));
    EXPECT_EQ(free.GetStart(), wxPoint(0, 0));
    EXPECT_EQ(free.GetEnd(), wxPoint(0, 0));
}

TEST(Separator, KeepsItsRelativePlaceWhenTheAreaIsResized)
{
    // The list takes the separator when it is built, which is why the test never deletes it.
    PreviewChildObjectList list(0, "");
    auto* s = new PreviewSeparator(&list, wxRect(), wxFont(), area, client, wxPoint(50, 0), wxPoint(50, 100),
                                   false, -1, -1);
    EXPECT_EQ(list.GetCount(), 1u);
    // The area doubles in width and triples in height, so x = 50 becomes 100 and the end moves
    // from y = 100 to y = 300.
    s->SetArea(wxRect(0, 0, 400, 300), wxSize(400, 300));
    EXPECT_EQ(s->GetStart(), wxPoint(100, 0));
    EXPECT_EQ(s->GetEnd(), wxPoint(100, 300));
    // Shrinking to an empty area and growing back keeps the relative place rather than collapsing
    // it to zero.
    s->SetArea(wxRect(0, 0, 0, 0), wxSize(0, 0));
    s->SetArea(wxRect(0, 0, 400, 300), wxSize(400, 300));
    EXPECT_EQ(s->GetStart(), wxPoint(100, 0));
}

TEST(Separator, IntersectionTable)
{
    const struct
    {
        wxPoint p, q, a, b;
        int dir;
        wxPoint at;
    } cases[] = {
        {{0, 0}, {200, 0}, {100, 0}, {100, 100}, -1, {100, 0}},      // enters through the top
        {{200, 100}, {0, 100}, {100, 0}, {100, 100}, 1, {100, 100}}, // leaves through the bottom
        {{200, 0}, {200, 100}, {100, 0}, {100, 100}, 0, {}},         // parallel
        {{200, 0}, {200, 100}, {200, 50}, {0, 50}, -1, {200, 50}},
        {{0, 100}, {0, 0}, {200, 50}, {0, 50}, 1, {0, 50}},
        {{0, 0}, {200, 0}, {300, 0}, {400, 100}, 0, {}}, // beyond the edge
        {{0, 0}, {200, 0}, {5, 5}, {5, 5}, 0, {}},       // no line
    };
    for (const auto& c : cases)
    {
        wxPoint at;
        EXPECT_EQ(PreviewSeparator::Intersect(c.p, c.q, c.a, c.b, &at), c.dir);
        // The crossing point is checked only when Intersect reports a crossing.
        if (c.dir != 0)
        {
            EXPECT_EQ(at, c.at);
        }
    }
}
} // namespace
