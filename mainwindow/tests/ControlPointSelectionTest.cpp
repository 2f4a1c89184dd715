#include <gtest/gtest.h>

#include "mainwindow/ControlPointSelection.h"
#include "mainwindow/SampledColour.h"

namespace
{
// Lone point 0 selected, group head 1 with member 2, lone point 3; the band covers 1, 2 and 3.
std::vector<BandObject> Scene(bool headSelected)
{
    return {{0, -1, true, false}, {1, 1, headSelected, true}, {2, 1, false, true}, {3, -1, false, true}};
}

TEST(ControlPointSelectionTest, BandsSelectByModifiers)
{
    struct Case
    {
        bool headSelected, alt, shift;
        std::vector<bool> expected;
    } cases[] = {
        // A head newly caught brings its member; the band alone keeps nothing outside it.
        {false, false, false, {false, true, true, true}},
        {false, false, true, {true, true, true, true}},
        // Alt alone changes nothing; Alt and Shift take away what the band covers, except a
        // member whose head is not selected.
        {false, true, false, {true, false, false, false}},
        {true, true, true, {true, false, false, false}},
        {false, true, true, {true, false, false, false}},
        // A member of a selected head is caught; the head was not new, so it brings nothing.
        {true, false, false, {false, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.headSelected << c.alt << c.shift);
        EXPECT_EQ(SelectionAfterBand(Scene(c.headSelected), c.alt, c.shift), c.expected);
    }
}

TEST(ControlPointSelectionTest, OneActivePointFollowsTheSelection)
{
    struct Case
    {
        GroupedPoints points;
        std::int32_t expected;
    } cases[] = {
        {{{0, -1, false, true}, {1, -1, false, false}}, -1},                     // nothing selected
        {{{0, -1, true, false}, {1, -1, true, true}}, 1},                        // the active one stays
        {{{0, -1, true, true}, {1, -1, true, true}}, 0},                         // two: the first selected
        {{{0, 0, true, false}, {1, 0, true, true}}, 0},                          // a member hands over
        {{{0, 0, false, false}, {1, 0, true, true}, {2, -1, false, false}}, -1}, // only members selected
        {{{0, -1, false, true}, {1, 1, true, false}}, 1},                        // active but unselected
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseActivePoint(c.points), c.expected);
}

TEST(ControlPointSelectionTest, SampledColourOfGreyImagesIsGrey)
{
    const ColourValue rgb = SampledColour({10, 20, 30, 0}, 0);
    EXPECT_EQ(rgb.rgb[0], 10);
    EXPECT_EQ(rgb.rgb[2], 30);
    EXPECT_EQ(rgb.components[1], 20);
    const ColourValue grey = SampledColour({40, 0, 0, 0}, ColourSpace::Gray);
    EXPECT_EQ(grey.rgb[1], 40);
    EXPECT_EQ(grey.rgb[2], 40);
    EXPECT_EQ(grey.components[1], 0);
    EXPECT_EQ(grey.model, ColourSpace::Gray);
}
} // namespace
