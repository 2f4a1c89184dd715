/*
 * Checks the geometry of a control point's panel and of its size ring without drawing anything.
 * The panel tests build one ControlPointShape, vary a field, lay it out with LayOutControlPoint,
 * then probe screen points with HitTestControlPoint or read knob centres and row positions. The
 * ring tests compare FillSizeRing, which writes only the bounding square from SizeRingBounds,
 * against a per-pixel reference computed here over the whole view.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "preview/ControlPointLayout.h"
#include "preview/SizeRing.h"
#include "widgets/draw/RgbaPixels.h"

namespace
{

// Ten values at the middle of their range, four of them in the short set, in a 1000 x 700 view.
ControlPointShape Shape(wxPoint screen)
{
    ControlPointShape shape;
    shape.screen = screen;
    shape.selected = true;
    shape.shortCount = 4;
    shape.hidden.assign(10, false);
    // Both fractions at 0.5 put each knob half way along its track; the knob offsets 44 and 46 in
    // the tests below rest on this.
    shape.sizeFraction = 0.5;
    shape.valueFractions.assign(10, 0.5);
    shape.maxValueText = 30;
    shape.visibleSize = wxSize(1000, 700);
    return shape;
}

// One screen point and what it should hit; index is the expected value row and matters only for
// slider parts.
struct Probe
{
    wxPoint point;
    int part, index;
};

void ExpectParts(const ControlPointShape& shape, std::initializer_list<Probe> probes)
{
    const ControlPointLayout layout = LayOutControlPoint(shape);
    for (const Probe& probe : probes)
    {
        // Starts at -1, so a hit test that writes no index cannot match an expected index of 0 by
        // chance.
        int index = -1;
        EXPECT_EQ(HitTestControlPoint(shape, layout, probe.point, &index), probe.part)
            << probe.point.x << "," << probe.point.y;
        // Only slider hits report a row, so the index is compared for those alone.
        if (probe.part == PartSliderKnob || probe.part == PartSliderTrack)
        {
            EXPECT_EQ(index, probe.index) << probe.point.x << "," << probe.point.y;
        }
    }
}

} // namespace

TEST(ControlPointLayout, PanelOpensAwayFromTheRightAndBottomEdges)
{
    // The panel needs 5 + 11 + (110 + 4 + 30) + 1 = 161 pixels across and 10 x 15 + 4 = 154 down.
    struct Case
    {
        wxPoint screen;
        int num, den, placement;
    } cases[] = {
        {{100, 100}, 1, 1, PanelRight | PanelBelow},
        {{838, 545}, 1, 1, PanelRight | PanelBelow},
        {{839, 546}, 1, 1, 0},
        {{900, 100}, 1, 1, PanelBelow},
        {{100, 600}, 1, 1, PanelRight},
        {{500, 100}, 2, 1, PanelRight | PanelBelow}, // the view measures image pixels
        {{500, 100}, 1, 2, PanelBelow},
    };
    // 838 + 161 = 999 and 545 + 154 = 699 still fit inside 1000 x 700, while one pixel more does
    // not. At zoom 2/1 the 1000 image pixels span 2000 on screen, so 500 fits to the right; at 1/2
    // they span 500, so the panel turns left but 100 + 154 still fits below the 350-pixel height.
    for (const Case& c : cases)
    {
        ControlPointShape shape = Shape(c.screen);
        shape.zoomNum = c.num;
        shape.zoomDen = c.den;
        EXPECT_EQ(Placement(shape), c.placement) << c.screen.x << "," << c.screen.y;
    }
}

TEST(ControlPointLayout, PartsAreHitWhereTheyLieOnEitherSide)
{
    // Right and below: spine at 116, tracks from 126, rows at 115, 130, 145, 160, toggle at 165.
    ExpectParts(Shape({100, 100}), {{{100, 100}, PartMarker, 0},
                                    {{106, 100}, PartMarker, 0},
                                    {{107, 100}, PartNone, 0},
                                    {{175, 100}, PartSizeKnob, 0},
                                    {{169, 94}, PartSizeKnob, 0},
                                    {{150, 100}, PartSizeTrack, 0},
                                    {{190, 100}, PartNone, 0}, // the track beyond the knob
                                    {{176, 115}, PartSliderKnob, 0},
                                    {{170, 121}, PartSliderKnob, 0},
                                    {{140, 115}, PartSliderTrack, 0},
                                    {{200, 115}, PartNone, 0},
                                    {{140, 145}, PartSliderTrack, 2},
                                    {{140, 175}, PartNone, 0}, // collapsed: value 4 has no row
                                    {{116, 167}, PartToggle, 0}});
    // Left and above: the mirror image, rows at 540 to 585 and the toggle's bottom at 535.
    ExpectParts(Shape({900, 600}), {{{825, 600}, PartSizeKnob, 0},
                                    {{850, 600}, PartSizeTrack, 0},
                                    {{810, 600}, PartNone, 0},
                                    {{823, 540}, PartSliderKnob, 0},
                                    {{860, 585}, PartSliderTrack, 3},
                                    {{884, 535}, PartToggle, 0},
                                    {{884, 537}, PartNone, 0}});
}

TEST(ControlPointLayout, TrackPressesPutTheKnobCentreUnderTheKnob)
{
    // Covers both sides; layout.dir is +1 or -1, so the same offsets are mirrored when the panel
    // opens left.
    for (const wxPoint screen : {wxPoint(100, 100), wxPoint(900, 600)})
    {
        const ControlPointShape shape = Shape(screen);
        const ControlPointLayout layout = LayOutControlPoint(shape);
        const int sizeCentre = KnobCentreX(layout, PartSizeTrack, 0);
        // 44 is half the 88-pixel size track; 46 is the nearer whole pixel to half the 91-pixel
        // slider track.
        EXPECT_EQ(sizeCentre, screen.x + layout.dir * (5 + 11 + 10 + 5 + 44));
        EXPECT_EQ(HitTestControlPoint(shape, layout, {sizeCentre, screen.y}, nullptr), PartSizeKnob);
        const int sliderCentre = KnobCentreX(layout, PartSliderTrack, 1);
        EXPECT_EQ(sliderCentre, screen.x + layout.dir * (5 + 11 + 10 + 4 + 46));
        int index = -1;
        EXPECT_EQ(HitTestControlPoint(shape, layout, {sliderCentre, layout.rowY[1]}, &index), PartSliderKnob);
        EXPECT_EQ(index, 1);
    }
}

TEST(ControlPointLayout, HiddenRowsLeaveNoGap)
{
    ControlPointShape shape = Shape({100, 100});
    shape.expanded = true;
    shape.hidden[1] = true;
    const ControlPointLayout layout = LayOutControlPoint(shape);
    // One of ten rows is hidden, so nine remain: value 2 moves up into 130, straight after 115,
    // and value 9 lands at 115 + 8 * 15 = 235. The toggle sits below that row.
    EXPECT_EQ(layout.rows, 9);
    EXPECT_EQ(layout.rowY[0], 115);
    EXPECT_EQ(layout.rowY[2], 130);
    EXPECT_EQ(layout.rowY[9], 235);
    EXPECT_EQ(layout.toggle, wxRect(111, 240, 11, 6));
    ExpectParts(
        shape,
        {{{140, 130}, PartSliderTrack, 2}, {{140, 235}, PartSliderTrack, 9}, {{116, 242}, PartToggle, 0}});

    // Above the point the last row lies one pitch above it.
    shape.screen = {100, 600};
    // With rows stacked upward, the last visible row sits one pitch above 600. The first row is at
    // 600 - 135 = 465, which is also where the spine ends.
    const ControlPointLayout above = LayOutControlPoint(shape);
    EXPECT_EQ(above.rowY[9], 585);
    EXPECT_EQ(above.rowY[0], 600 - 9 * 15);
    EXPECT_EQ(above.SpineEndY(), 600 - 9 * 15);
}

TEST(ControlPointLayout, MembersAndGroupsHaveTheirOwnMarkersAndRows)
{
    ControlPointShape member = Shape({100, 100});
    // A member keeps its marker and size track but has no slider rows or toggle, and its spine and
    // knob sit two pixels nearer the point.
    member.member = true;
    // Spine at 114, size knob from 168.
    ExpectParts(member, {{{106, 100}, PartMarker, 0},
                         {{173, 100}, PartSizeKnob, 0},
                         {{140, 100}, PartSizeTrack, 0},
                         {{140, 115}, PartNone, 0},
                         {{114, 167}, PartNone, 0}});

    ControlPointShape group = Shape({100, 100});
    // A group marker reaches two pixels farther than a plain one. When unselected, it shows no
    // size knob.
    group.groupMarker = true;
    group.selected = false;
    ExpectParts(group, {{{108, 100}, PartMarker, 0}, {{109, 100}, PartNone, 0}, {{175, 100}, PartNone, 0}});

    ControlPointShape without = Shape({100, 100});
    // With no short set there is nothing to collapse: no toggle is hit, and value 4 keeps its row
    // at 175.
    without.shortCount = 0;
    ExpectParts(without, {{{116, 167}, PartNone, 0}, {{140, 175}, PartSliderTrack, 4}});
}

TEST(SizeRing, TablesRunFromDarkToLightAndFadeAtBothEdges)
{
    // Each table has 64 entries, indexed by how far across the ring's width a pixel lies.
    const SizeRingTables tables = MakeSizeRingTables();
    EXPECT_EQ(tables.shade[0], 40);
    EXPECT_EQ(tables.shade[20], 40);
    // Entry 31 is the plain mean of the dark 40 and the light 204, 122.
    EXPECT_EQ(tables.shade[31], (40 * 10 + 204 * 10) / 20);
    EXPECT_EQ(tables.shade[41], 204);
    // Opacity rises from 0 to full by entry 15, stays full through 49 and falls to 17 at the outer
    // edge.
    EXPECT_EQ(tables.opacity[0], 0);
    EXPECT_EQ(tables.opacity[14], 238);
    EXPECT_EQ(tables.opacity[15], 255);
    EXPECT_EQ(tables.opacity[48], 255);
    EXPECT_EQ(tables.opacity[49], 255);
    EXPECT_EQ(tables.opacity[63], 17);
}

// The ring over its bounding square is the ring computed over every pixel of the view.
TEST(SizeRing, TheSquareHoldsEveryRingPixel)
{
    const SizeRingTables tables = MakeSizeRingTables();
    struct Case
    {
        SizeRingView view;
        bool empty;
    } cases[] = {
        {{wxRect(0, 0, 120, 90), 1, 1, {60, 45}, 20.0}, false},
        {{wxRect(30, 10, 120, 90), 2, 1, {60, 45}, 12.5}, false},
        {{wxRect(0, 0, 360, 270), 1, 3, {350, 20}, 40.0}, false}, // cut by the view's edges
        {{wxRect(0, 0, 120, 90), 1, 1, {400, 45}, 20.0}, true},
    };
    for (const Case& c : cases)
    {
        const SizeRingView& view = c.view;
        // The view size in display pixels: 120 x 90 at 2/1 gives 240 x 180, and 360 x 270 at 1/3
        // gives 120 x 90.
        const int width = view.visible.width / view.zoomDen * view.zoomNum;
        const int height = view.visible.height / view.zoomDen * view.zoomNum;
        const wxRect bounds = SizeRingBounds(view);
        EXPECT_EQ(bounds.IsEmpty(), c.empty);
        // Prefilled with 0xee, so any pixel in the square that FillSizeRing leaves unwritten fails
        // the comparison below.
        std::vector<uint8_t> square(static_cast<size_t>(bounds.width) * bounds.height * 4, 0xee);
        FillSizeRing({square.data(), bounds.width, bounds.height, bounds.width * 4}, bounds.GetTopLeft(),
                     view, tables);

        int ringPixels = 0;
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j)
            {
                const double qx = view.visible.x + j * static_cast<double>(view.zoomDen) / view.zoomNum;
                const double qy = view.visible.y + i * static_cast<double>(view.zoomDen) / view.zoomNum;
                const double dist = std::hypot(qx - view.position.x, qy - view.position.y);
                // The ring is three display pixels wide, expressed in image units: 1.5 at 2/1, 9
                // at 1/3.
                const double w = 3.0 * view.zoomDen / view.zoomNum;
                int shade = 0, opacity = 0;
                if (dist > view.size && dist < view.size + w)
                {
                    // Maps distance into the ring onto 0..63; distances strictly inside (size,
                    // size + w) keep k below 63.
                    const int k = static_cast<int>((dist - view.size) / w * 63);
                    shade = tables.shade[k], opacity = tables.opacity[k];
                    ++ringPixels;
                }
                // Any ring pixel outside the bounding square would be lost, so the reference must
                // be transparent there.
                if (!bounds.Contains(j, i))
                {
                    ASSERT_EQ(opacity, 0) << j << "," << i;
                    continue;
                }
                const uint8_t* pixel = &square[((i - bounds.y) * bounds.width + (j - bounds.x)) * 4];
                // Where the reference has no ring, the square must hold 0 rather than the prefill.
                ASSERT_EQ(pixel[0], opacity ? shade : 0) << j << "," << i;
                ASSERT_EQ(pixel[3], opacity) << j << "," << i;
            }
        // The last case centres the ring at x = 400, beyond a 120-pixel-wide view, so both the
        // square and the reference are empty.
        EXPECT_EQ(ringPixels > 0, !c.empty);
    }
}
