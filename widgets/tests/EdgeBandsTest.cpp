/*
 * Checks the strips to repaint when a window's bottom and right edges move: the old edges when it
 * grows, the new edges when it shrinks, and none when unchanged or shrunk to nothing.
 */
#include "widgets/containers/EdgeBands.h"

#include <gtest/gtest.h>

TEST(EdgeBandsTest, RepaintsWhereAMovedEdgeWasOrNowIs)
{
    struct Case
    {
        const char* what;
        wxSize before, after;
        std::optional<wxRect> bottom, right;
    };
    // With bands of 4 and 5, growing from 100x50 gives y 50 - 4 = 46 across the old width 100, and
    // x 100 - 5 = 95 down the old height 50.
    const Case cases[] = {
        {"taller and wider: the old edges",
         {100, 50},
         {120, 80},
         wxRect(0, 46, 100, 4),
         wxRect(95, 0, 5, 50)},
        {"shorter and narrower: the new edges",
         {100, 50},
         {60, 30},
         wxRect(0, 26, 60, 4),
         wxRect(55, 0, 5, 30)},
        {"unchanged", {100, 50}, {100, 50}, std::nullopt, std::nullopt},
        {"shrunk to nothing", {100, 50}, {0, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MovedBottomBand(c.before, c.after, 4), c.bottom) << c.what;
        EXPECT_EQ(MovedRightBand(c.before, c.after, 5), c.right) << c.what;
    }
}
