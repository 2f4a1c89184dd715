/*
 * Table tests for the preview's stateless mouse rules. They cover which tool is active for a
 * chosen tool, the active one, fit mode, a modifier mask and capture, and when a drag becomes a
 * band. They also cover how window offsets become image pixels, how a band is clamped to the
 * window, and how wheel deltas split into whole steps. The masks are built with ModifierBit, so
 * the tables hold whatever bit each modifier gets.
 */
#include <gtest/gtest.h>

#include "preview/PreviewMouseRules.h"

using enum PreviewTool;
// These constants combine with | into the masks of the table below.
constexpr int Alt = ModifierBit(PreviewModifier::Alt);
constexpr int Shift = ModifierBit(PreviewModifier::Shift);
constexpr int Control = ModifierBit(PreviewModifier::Control);
constexpr int Space = ModifierBit(PreviewModifier::Space);

// Space brings the hand unless a drag is captured. Once the drag is captured, letting go of the
// keys drops back to the tool at once. Control makes the hand an arrow, Control with Space gives
// zoom-in, and Alt with Shift changes nothing. Custom gives way to the hand for Space except in
// fit mode. CustomOrArrow is the arrow in fit mode and Custom otherwise, and it stays Custom when
// Space comes during a capture.
TEST(PreviewMouseRules, ModifiersPickTheToolButNotDuringADrag)
{
    struct Case
    {
        PreviewTool tool, active;
        bool fit;
        int mask;
        bool captured;
        PreviewTool expected;
    } cases[] = {
        {Arrow, Arrow, false, 0, false, Arrow},
        {Arrow, Arrow, false, Space, false, Hand},
        {Arrow, Arrow, false, Space, true, Arrow}, // Space pressed during a drag
        {Arrow, Hand, false, 0, true, Arrow},      // released during a drag: back at once
        {Hand, Hand, false, Control, false, Arrow},
        {Arrow, Arrow, false, Control | Space, false, ZoomIn},
        {ZoomOut, ZoomOut, true, Control, false, Arrow},
        {ZoomOut, ZoomOut, false, Alt | Shift, false, ZoomOut},
        {None, Hand, true, Space, false, Arrow},
        {None, Arrow, false, 0, true, Hand},
        {Custom, Custom, false, Space, false, Hand},
        {Custom, Custom, true, Space, false, Custom},
        {CustomOrArrow, Custom, true, 0, false, Arrow}, // gives way to the arrow in fit mode
        {CustomOrArrow, Arrow, false, 0, false, Custom},
        {CustomOrArrow, Custom, false, Space, true, Custom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickActiveTool(c.tool, c.active, c.fit, c.mask, c.captured), c.expected)
            << static_cast<int>(c.tool) << " " << static_cast<int>(c.active) << " " << c.fit << " " << c.mask
            << " " << c.captured;
}

TEST(PreviewMouseRules, BandsAndOffsets)
{
    // A move of 4 pixels (16 squared) is still a click, while 5 (25) or 3 and 3 (18) start a band,
    // and 2 and 2 (8) do not.
    EXPECT_FALSE(BandStarts({10, 10}, {14, 10}));
    EXPECT_TRUE(BandStarts({10, 10}, {15, 10}));
    EXPECT_TRUE(BandStarts({10, 10}, {13, 13}));
    EXPECT_FALSE(BandStarts({10, 10}, {12, 12}));

    // A Shift-drag reports image pixels: a third at 3/1, four times at 1/4.
    EXPECT_EQ(ImageOffsetOf({10, -7}, 3, 1), wxPoint(3, -2));
    EXPECT_EQ(ImageOffsetOf({10, -7}, 1, 4), wxPoint(40, -28));
    // (10 + 2) / 3 + 100 gives 104 and (5 + 1) / 3 + 200 gives 202.
    EXPECT_EQ(ImagePointOf({10, 5}, {2, 1}, 3, 1, {100, 200}), wxPoint(104, 202));
    // (10 + 2) × 2 / 1.5 + 100 gives 116 and (5 + 1) × 2 / 1.5 + 200 gives 208.
    EXPECT_EQ(PrintImagePointOf({10, 5}, {2, 1}, 1, 2, 1.5, {100, 200}), wxPoint(116, 208));

    // The end is clamped into the 100 x 80 window, y 500 becoming 79. Sizes count both ends, so 10
    // to 30 is 21 wide and 10 to 79 is 70 high.
    const RubberBand down = MakeRubberBand({10, 10}, {30, 500}, {100, 80});
    EXPECT_EQ(down.rect, wxRect(10, 10, 21, 70));
    EXPECT_EQ(down.sign, 1);
    // The end x −5 clamps to 0, giving 11 wide. The sign is −1 for this band, which goes left and
    // down, and 1 both down-right and up-left.
    const RubberBand across = MakeRubberBand({10, 10}, {-5, 20}, {100, 80});
    EXPECT_EQ(across.rect, wxRect(0, 10, 11, 11));
    EXPECT_EQ(across.sign, -1);
    EXPECT_EQ(MakeRubberBand({10, 10}, {0, 0}, {100, 80}).sign, 1);
}

TEST(PreviewMouseRules, TheWheelMovesWholeStepsAndKeepsTheRest)
{
    int remainder = 0;
    // The first 60 stays in remainder; the second makes a whole 120 and one step. Then −250 gives
    // two steps and leaves −10 for the next turn.
    EXPECT_EQ(TakeWheelSteps(remainder, 60, 120), 0);
    EXPECT_EQ(TakeWheelSteps(remainder, 60, 120), 1);
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(TakeWheelSteps(remainder, -250, 120), -2);
    EXPECT_EQ(remainder, -10);
    EXPECT_DOUBLE_EQ(WheelSpeed(1, 4, false), 12.0);
    EXPECT_DOUBLE_EQ(WheelSpeed(2, 1, true), 50.0);
}
