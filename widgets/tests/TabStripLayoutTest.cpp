/*
 * Checks LayoutTabStrip on a 400 by 21 strip of three tabs: a 10-pixel inset on each side, tabs
 * placed left to right 5 pixels apart, and the selected one at full height.
 */
#include "widgets/containers/TabStripLayout.h"

#include <gtest/gtest.h>

TEST(TabStripLayoutTest, LaysTabsOutFromTheLeftWithTheSelectedOneRaised)
{
    const TabStripLayout layout = LayoutTabStrip(400, 21, {40, 60, 30}, 1);
    EXPECT_EQ(layout.stripRect, wxRect(10, 0, 380, 21));
    const wxRect expected[] = {
        {10, 2, 54, 17},  // 6 + 2 * 4 + 40 wide, lowered by 2
        {69, 0, 74, 19},  // 5 after the first, selected: full height
        {148, 2, 44, 17}, // 5 after the second
    };
    ASSERT_EQ(layout.tabRects.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout.tabRects[i], expected[i]) << i;

    // With -1 selected no tab is raised, so a lone tab keeps the lowered height of 17.
    const TabStripLayout none = LayoutTabStrip(400, 21, {40}, -1);
    EXPECT_EQ(none.tabRects[0], wxRect(10, 2, 54, 17));
}
