/*
 * Tests the value storage of a ControlPoint and the drag arithmetic of its panel. ControlPoint is
 * reached through a subclass that only sizes its value array. The free functions DragSliderValue,
 * DragSize, SnapToMarks and FormatValueText are called directly with a slider definition or a mark
 * list, so no panel or window is involved.
 */
#include <gtest/gtest.h>

#include "adjustments/SliderDefinition.h"
#include "preview/ControlPoint.h"
#include "preview/ControlPointDrag.h"

namespace
{

SliderDefinition Percent()
{
    SliderDefinition definition;
    definition.name = "brightness";
    definition.unit = "%";
    definition.minimum = -100;
    definition.maximum = 100;
    definition.integerValues = true;
    definition.step = 1.0;
    definition.marks = {-100, -50, -25, 0, 25, 50, 100};
    return definition;
}

// Calls ResetValues in its constructor so that a point with a given count and scale can be built
// directly.
class BareControlPoint : public ControlPoint
{
public:
    BareControlPoint(int count, double scale) { ResetValues(count, scale); }
};

} // namespace

TEST(ControlPoint, ValuesOutsideTheRangeReadZeroAndAreNotStored)
{
    BareControlPoint point(3, 301.0);
    point.SetValue(1, 12.5);
    point.SetValue(3, 7.0);
    point.SetValue(-1, 7.0);
    EXPECT_EQ(point.GetValue(1), 12.5);
    // An index equal to the count is already out of range, as is -1; a count of 0 leaves every
    // index out of range.
    EXPECT_EQ(point.GetValue(3), 0.0);
    EXPECT_EQ(point.GetValue(-1), 0.0);
    EXPECT_EQ(BareControlPoint(0, 1.0).GetValue(0), 0.0);

    // Half of 301 is 150.5, which reads back as the whole 150.
    point.SetRelativeSize(0.5);
    EXPECT_EQ(point.GetSize(), 150.0);
    EXPECT_DOUBLE_EQ(point.GetRelativeSize(), 150.0 / 301.0);

    EXPECT_FALSE(point.HasColour());
    // A component of 0x1ff reads back as 0xff in the wxColour, while the fourth component is kept
    // in the colour info.
    point.SetColourInfo(ColourValue{{0x1ff, 0x80, 0x0a, 0}, {1, 2, 3, 4}, ColourModel::Rgb});
    EXPECT_TRUE(point.HasColour());
    EXPECT_EQ(point.GetColour(), wxColour(0xff, 0x80, 0x0a));
    EXPECT_EQ(point.GetColourInfo().components[3], 4);
}

TEST(ControlPointDrag, SlidersRoundToTheirStepAndStayInRange)
{
    const SliderDefinition percent = Percent();
    SliderDefinition fine = percent;
    // Three variants of the percent slider: quarter steps, no rounding at all, and a step below 1
    // on a whole-valued slider.
    fine.integerValues = false;
    fine.step = 0.25;
    SliderDefinition unrounded = fine;
    unrounded.step = 0.0;
    SliderDefinition coarseWhole = percent;
    coarseWhole.step = 0.5; // whole values step by at least 1

    struct Case
    {
        const SliderDefinition& definition;
        double atPress;
        int deltaX;
        bool panelRight, snap;
        double expected;
    } cases[] = {
        // 91 pixels span the whole range of 200.
        {percent, 0.0, 0, true, false, 0.0},
        {percent, 12.6, 0, true, false, 13.0},
        {percent, 12.5, 0, true, false, 13.0},
        {percent, -12.6, 0, true, false, -12.0},
        {percent, -12.5, 0, true, false, -12.0},
        {coarseWhole, 12.6, 0, true, false, 13.0},
        {percent, 0.0, 91, true, false, 100.0},
        {percent, 0.0, 500, true, false, 100.0},
        {percent, 0.0, -500, true, false, -100.0},
        {percent, 0.0, 10, true, false, 22.0},   // 21.98
        {percent, 0.0, -10, false, false, 22.0}, // the left-hand panel runs leftwards
        {percent, 0.0, 10, false, false, -21.0}, // -21.98 rounds toward zero
        {percent, 0.0, 10, true, true, 25.0},    // snaps to the nearer mark
        {percent, 0.0, 5, true, true, 0.0},      // 10.99 lies nearer 0 than 25
        {percent, 0.0, 200, true, true, 100.0},
        {fine, 0.0, 10, true, false, 22.0}, // 21.978 to a quarter
        {fine, 0.0, 1, true, false, 2.25},  // 2.1978
        {unrounded, 0.0, 1, true, false, 200.0 / 91},
    };
    // The expected values match adding one half and truncating toward zero: 12.5 gives 13, while
    // -12.6 gives -12.1 and then -12.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DragSliderValue(c.atPress, c.deltaX, c.panelRight, c.snap, c.definition), c.expected)
            << c.atPress << " " << c.deltaX << " " << c.panelRight << c.snap;
}

TEST(ControlPointDrag, SizeStaysInItsLimitsAndSnapsToAMarkPlusHalfAPixel)
{
    const std::vector<int> marks{0, 10, 25, 50, 100};
    struct Case
    {
        double atPress;
        int deltaX;
        bool panelRight, snap;
        double expected;
    } cases[] = {
        // 88 pixels span the largest size, 880.
        {100.0, 1, true, false, 110.0},   {100.0, 1, false, false, 90.0}, {100.0, -100, true, false, 0.01},
        {100.0, 100, true, false, 880.0}, {100.0, 0, true, true, 88.5}, // 11.4 % lies nearer 10 % than 25 %
        {100.0, 10, true, true, 220.5},                                 // 22.7 % snaps to 25 %
        {0.01, 0, true, true, 0.5}, // 0 % is a mark; half a pixel is added
    };
    // At 10 per pixel, 100 + 100 pixels reaches 1100 and stops at 880, and 100 - 1000 stops at
    // 0.01. Snapping 100, which is 11.4 % of 880, gives 88 + 0.5.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DragSize(c.atPress, c.deltaX, c.panelRight, c.snap, 880.0, marks), c.expected)
            << c.atPress << " " << c.deltaX;
    // Without marks that enclose it, a snapped size only gains the half pixel.
    EXPECT_DOUBLE_EQ(DragSize(100.0, 0, true, true, 880.0, {}), 100.5);
}

TEST(ControlPointDrag, MarksSnapToTheNearerNeighbourAndTheLowerOnATie)
{
    const std::vector<int> marks{-10, 0, 10};
    struct Case
    {
        double value, expected;
    } cases[] = {{-20, -20}, {-10, -10}, {-6, -10}, {-5, -10}, {-4, 0},
                 {5, 0},     {5.01, 10}, {10, 10},  {11, 11}};
    // Values beyond the outer marks, such as -20 and 11, stay as they are; the midpoints -5 and 5
    // go to the lower mark.
    for (const Case& c : cases)
        EXPECT_EQ(SnapToMarks(c.value, marks), c.expected) << c.value;
}

TEST(ControlPointDrag, ValueTextsCarryUnitAndEndCaptions)
{
    SliderDefinition definition = Percent();
    definition.minimumText = "off";
    // Whole-valued sliders truncate, so 12.7 shows as 12. An end caption is added in parentheses
    // only at the end that has one, and fractional sliders show two decimals.
    EXPECT_EQ(FormatValueText(12.7, definition), "12%");
    EXPECT_EQ(FormatValueText(-100, definition), "-100% (off)");
    EXPECT_EQ(FormatValueText(100, definition), "100%");
    definition.integerValues = false;
    definition.maximumText = "full";
    EXPECT_EQ(FormatValueText(100, definition), "100.00% (full)");
}
