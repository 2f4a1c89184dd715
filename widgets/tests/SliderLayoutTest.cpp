/*
 * Tests the slider's pure geometry: ComputeSliderLayout places the label, value, track and, when
 * there is a switch, the check box, its tick and the switch area. SliderBestSize gives the natural
 * size, and SliderKnobRect places the knob for a position. SliderHitTest maps a point to a zone,
 * taking the switch and whether the slider is active into account.
 */
#include <gtest/gtest.h>

#include "widgets/controls/SliderLayout.h"

namespace
{
TEST(SliderLayoutTest, PlacesTheParts)
{
    struct Case
    {
        bool hasSwitch;
        wxSize label, valueExtent;
        SliderLayout expected;
    };
    // clang-format off
    const Case cases[] = {
        {false, {60, 13}, {30, 14},
         {{6, 1, 60, 13}, {162, 0, 34, 15}, {6, 16, 188, 2}, {}, {}, {}}},
        {true, {60, 13}, {30, 14},
         {{21, 1, 60, 13}, {162, 0, 34, 15}, {6, 16, 188, 2}, {6, 3, 10, 10}, {8, 2, 9, 9}, {6, 2, 11, 11}}},
        // Short texts: the check box sets the row height.
        {true, {40, 8}, {20, 5},
         {{21, 1, 40, 8}, {172, 0, 24, 6}, {6, 12, 188, 2}, {6, 1, 10, 10}, {8, 0, 9, 9}, {6, 0, 11, 11}}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // Width 200 and 7 as the third argument; the track keeps 6 pixels on each side, 6 + 188 +
        // 6 = 200, and a switch shifts the label 15 right, from 6 to 21.
        const SliderLayout layout = ComputeSliderLayout(c.hasSwitch, 200, 7, c.label, c.valueExtent);
        // Names the case in every failure message by switch and label width.
        const SCOPED_TRACE(testing::Message() << (c.hasSwitch ? "switch " : "plain ") << c.label.x);
        EXPECT_EQ(layout.label, c.expected.label);
        EXPECT_EQ(layout.value, c.expected.value);
        EXPECT_EQ(layout.track, c.expected.track);
        EXPECT_EQ(layout.box, c.expected.box);
        EXPECT_EQ(layout.tick, c.expected.tick);
        EXPECT_EQ(layout.switchArea, c.expected.switchArea);
    }
}

TEST(SliderLayoutTest, BestSizeAndKnob)
{
    EXPECT_EQ(SliderBestSize(false, 7, {60, 13}, {30, 14}), wxSize(121, 29));
    // The switch adds the same 15 pixels as the label shift: 121 + 15 = 136.
    EXPECT_EQ(SliderBestSize(true, 7, {60, 13}, {30, 14}), wxSize(136, 29));
    EXPECT_EQ(SliderBestSize(true, 7, {40, 8}, {20, 5}), wxSize(106, 24));

    const wxRect track(6, 16, 188, 2);
    // The knob's left edge equals the position given (0 gives 0, 187 gives 187), not offset by the
    // track's x of 6. It is 13 by 7 and starts at y 18, just below the 2-pixel track at y 16.
    EXPECT_EQ(SliderKnobRect(track, 7, 0), wxRect(0, 18, 13, 7));
    EXPECT_EQ(SliderKnobRect(track, 7, 187), wxRect(187, 18, 13, 7));
}

TEST(SliderLayoutTest, HitZones)
{
    const wxSize client(200, 29);
    const SliderLayout withSwitch = ComputeSliderLayout(true, client.x, 7, {60, 13}, {30, 14});
    const SliderLayout plain = ComputeSliderLayout(false, client.x, 7, {60, 13}, {30, 14});
    const wxRect knob = SliderKnobRect(withSwitch.track, 7, 94); // (94, 18, 13, 7)
    struct Case
    {
        const SliderLayout& layout;
        bool hasSwitch, active;
        wxPoint point;
        SliderZone zone;
    };
    // The knob spans x 94 to 106 and y 18 to 24, and a margin of two pixels still counts, so (92,
    // 16) and (108, 26) hit it. With a switch, the check box at (10, 5) and the label at (30, 5)
    // both give SliderZoneSwitch. Without a switch, the label gives none.
    const Case cases[] = {
        {withSwitch, true, true, {100, 20}, SliderZoneKnob},
        {withSwitch, true, true, {92, 16}, SliderZoneKnob}, // two pixels around the knob
        {withSwitch, true, true, {108, 26}, SliderZoneKnob},
        {withSwitch, true, true, {50, 16}, SliderZoneTrack},
        {withSwitch, true, true, {170, 5}, SliderZoneValue},
        {withSwitch, true, true, {10, 5}, SliderZoneSwitch},
        {withSwitch, true, true, {30, 5}, SliderZoneSwitch},
        {withSwitch, true, true, {50, 25}, SliderZoneBody},
        {withSwitch, true, true, {120, 3}, SliderZoneNone},
        {withSwitch, true, true, {120, 29}, SliderZoneNone},
        // Switched off: only the switch and the label answer.
        {withSwitch, true, false, {100, 20}, SliderZoneNone},
        {withSwitch, true, false, {50, 16}, SliderZoneNone},
        {withSwitch, true, false, {170, 5}, SliderZoneNone},
        {withSwitch, true, false, {30, 5}, SliderZoneSwitch},
        {withSwitch, true, false, {50, 25}, SliderZoneNone},
        {plain, false, true, {30, 5}, SliderZoneNone},
        {plain, false, true, {10, 5}, SliderZoneNone},
        {plain, false, false, {30, 5}, SliderZoneNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderHitTest(c.layout, knob, client, c.hasSwitch, c.active, c.point), c.zone)
            << c.point.x << "," << c.point.y << (c.active ? " active" : " inactive")
            << (c.hasSwitch ? " switch" : "");
}
} // namespace
