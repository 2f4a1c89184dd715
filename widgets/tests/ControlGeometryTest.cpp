// Layout arithmetic and value mappings of the small controls, without a display.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "widgets/controls/CheckBox.h"
#include "widgets/controls/ProgressBar.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/SizeButton.h"
#include "widgets/controls/SizerPosition.h"

namespace
{

// The fill is clamped to 0–100 of the 100-pixel bar and truncated, so 0.999 gives 99. NaN and
// negative infinity give 0, and 1e300 gives 100.
TEST(ProgressGeometry, AnyValueFillsWithinTheBar)
{
    struct Case
    {
        double value;
        int fill;
    };
    const Case cases[] = {{-1, 0},      {0, 0},
                          {0.5, 50},    {1, 100},
                          {2, 100},     {std::nan(""), 0},
                          {1e300, 100}, {-std::numeric_limits<double>::infinity(), 0},
                          {0.999, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressFillWidth(100, c.value), c.fill) << c.value;
    EXPECT_EQ(ShownProgress(std::nan("")), 0.0);
}

// From start (5, 5) a pointer at (15, 10) adds (10, 5) to 300 × 200, giving 310 × 205. A large
// negative drag stops at 1 × 1, or at the minimum when one is given.
TEST(SizeGripGeometry, TargetGrowsByTheDragButKeepsItsMinimum)
{
    struct Case
    {
        wxPoint pointer;
        wxSize minimum;
        wxSize result;
    };
    const wxPoint start(5, 5);
    const Case cases[] = {
        {{15, 10}, wxDefaultSize, {310, 205}},
        {{-1000, -1000}, wxDefaultSize, {1, 1}},
        {{-1000, -1000}, {120, 80}, {120, 80}},
        {{0, 20}, {120, 80}, {295, 215}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GripDraggedSize(wxSize(300, 200), start, c.pointer, c.minimum), c.result) << c.pointer.x;
}

// Covers the old and new 30 × 20 marker rectangles. A move from x 100 to 60 spans 60 to 130, width
// 70, in either direction. With an old x of -1 only the new place is covered. With false the span
// is vertical: 10 to 70, height 60.
TEST(SizerPositionGeometry, RepaintCoversTheWayTheMarkerMoved)
{
    EXPECT_EQ(MarkerRepaintRect({100, 7}, {60, 7}, {30, 20}, true), wxRect(60, 7, 70, 20));
    EXPECT_EQ(MarkerRepaintRect({60, 7}, {100, 7}, {30, 20}, true), wxRect(60, 7, 70, 20));
    EXPECT_EQ(MarkerRepaintRect({-1, 7}, {100, 7}, {30, 20}, true), wxRect(100, 7, 30, 20));
    EXPECT_EQ(MarkerRepaintRect({4, 50}, {4, 10}, {30, 20}, false), wxRect(4, 10, 30, 60));
}

TEST(RadioBarGeometryTest, SegmentsAndHits)
{
    using namespace RadioBarGeometry;
    // Each segment is 27 × 18 and the bar is 27 per segment. Points outside the bar, including x
    // 108 of a 4-segment bar and y 18, hit segment -1.
    EXPECT_EQ(BarSize(1), wxSize(27, 18));
    EXPECT_EQ(BarSize(4), wxSize(108, 18));
    EXPECT_EQ(SegmentRect(0, 4), wxRect(0, 0, 27, 18));
    EXPECT_EQ(SegmentRect(2, 4), wxRect(54, 0, 27, 18));
    EXPECT_EQ(SegmentRect(3, 4), wxRect(81, 0, 27, 18));
    struct Hit
    {
        wxPoint point;
        int count, segment;
    };
    const Hit hits[] = {{{0, 0}, 4, 0},    {{26, 17}, 4, 0}, {{27, 5}, 4, 1},  {{107, 5}, 4, 3},
                        {{108, 5}, 4, -1}, {{-1, 5}, 4, -1}, {{5, 18}, 4, -1}, {{5, -1}, 4, -1},
                        {{20, 5}, 1, 0},   {{30, 5}, 1, -1}};
    for (const Hit& hit : hits)
        EXPECT_EQ(SegmentAt(hit.point, hit.count), hit.segment) << hit.point.x << "," << hit.point.y;
}

TEST(CheckBoxGeometry, LabelSevenPixelsFromTheBoxOnEitherSide)
{
    const wxSize client(80, 16), text(40, 13), box(10, 10), mark(9, 9);
    const CheckBoxLayout right = LayOutCheckBox(client, text, box, mark, false);
    // The box is centred in the 16-pixel height: (16 - 10) / 2 = 3. The label starts at 10 + 7 =
    // 17.
    EXPECT_EQ(right.box, wxRect(0, 3, 10, 10));
    EXPECT_EQ(right.mark, wxRect(2, 2, 9, 9));
    EXPECT_EQ(right.area, wxRect(0, 2, 11, 11));
    EXPECT_EQ(right.text, wxRect(17, 2, 40, 13)); // (10 - 13) / 2 truncates to -1
    const CheckBoxLayout left = LayOutCheckBox(client, text, box, mark, true);
    // With the label first, the box starts after the 40-pixel text plus the 7-pixel gap.
    EXPECT_EQ(left.box.x, 47);
    EXPECT_EQ(left.text.x, 0);
    // With text, the width is text width + 7 + 11 (40 → 58, 20 → 38). The height is 10 plus twice
    // the margin, with a margin of 0 counted as 1, giving 12.
    EXPECT_EQ(CheckBoxBestSize(wxSize(0, 0), 0, 11, 10), wxSize(11, 12));
    EXPECT_EQ(CheckBoxBestSize(text, 3, 11, 10), wxSize(58, 10 + 2 * 3));
    EXPECT_EQ(CheckBoxBestSize(wxSize(20, 8), 0, 11, 10), wxSize(38, 12)) << "the margin is at least 1";
}

} // namespace
