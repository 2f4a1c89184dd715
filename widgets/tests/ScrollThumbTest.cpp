/*
 * Tests the pure scroll thumb arithmetic: ComputeScrollThumb maps a bar height, a range, a visible
 * amount and a position onto thumb length, thumb top, travel ends and units per pixel.
 * PositionFromThumb and ClampThumb map a thumb top back into the scrollable range.
 */
#include "widgets/containers/ScrollThumb.h"

#include <gtest/gtest.h>

namespace
{
// The dark skin: 4 above and 5 below the travel, a thumb of 6 + 8 + 6 pixels.
const ScrollBarMetrics kDark{4, 5, 20};

struct ThumbCase
{
    const char* what;
    int height, range, visible, position;
    double scale;
    int thumbLength, thumbPos, trackEnd;
};
} // namespace

TEST(ScrollThumbTest, MapsTheScrollModelOntoTheTrack)
{
    // With height 100, the travel runs from 4 to 100 − 5 = 95; a 20-pixel thumb leaves trackEnd 75
    // and 71 pixels, so 900 surplus units give a scale of 900 / 71. Position 450 then lands at 4 +
    // trunc(450 × 71 / 900) = 39. A height of 29 = 4 + 5 + 20 leaves no travel.
    const ThumbCase cases[] = {
        {"range equals visible: the thumb fills the travel", 100, 50, 50, 0, 1.0, 91, 4, 4},
        {"surplus equals travel: minimum thumb, one pixel per unit", 100, 171, 100, 30, 1.0, 20, 34, 75},
        {"content beyond the travel", 100, 1000, 100, 450, 900.0 / 71, 20, 39, 75},
        {"position beyond the end rests at the track end", 100, 1000, 100, 5000, 900.0 / 71, 20, 75, 75},
        {"minimum height: no travel", 29, 1000, 29, 500, 1.0, 20, 4, 4},
        {"squeezed below the minimum height", 20, 1000, 20, 500, 1.0, 20, 4, 4},
        {"no height at all", 0, 1000, 0, 500, 1.0, 20, 4, 4},
    };
    for (const ThumbCase& c : cases)
    {
        const ScrollThumb thumb = ComputeScrollThumb(kDark, c.height, c.range, c.visible, c.position);
        EXPECT_DOUBLE_EQ(thumb.scale, c.scale) << c.what;
        EXPECT_EQ(thumb.thumbLength, c.thumbLength) << c.what;
        EXPECT_EQ(thumb.thumbPos, c.thumbPos) << c.what;
        // trackStart is 4 in every case, even at height 0.
        EXPECT_EQ(thumb.trackStart, 4) << c.what;
        EXPECT_EQ(thumb.trackEnd, c.trackEnd) << c.what;
    }
}

TEST(ScrollThumbTest, PositionsFromTheThumbStayWithinTheScrollableRange)
{
    const ScrollThumb scaled = ComputeScrollThumb(kDark, 100, 1000, 100, 0);
    EXPECT_EQ(PositionFromThumb(scaled, scaled.trackEnd), 900);
    EXPECT_EQ(PositionFromThumb(scaled, scaled.trackStart), 0);
    EXPECT_EQ(PositionFromThumb(scaled, 14), 126); // 10 pixels down: trunc(10 * 900 / 71)
    // Thumb tops past either end clamp: 500 gives 900, and −50 gives 0.
    EXPECT_EQ(PositionFromThumb(scaled, 500), 900);
    EXPECT_EQ(PositionFromThumb(scaled, -50), 0);

    const ScrollThumb fitting = ComputeScrollThumb(kDark, 100, 171, 100, 0);
    // At scale 1 the track end maps to 171 − 100 = 71.
    EXPECT_EQ(PositionFromThumb(fitting, fitting.trackEnd), 71);

    // With no travel, every thumb top clamps back to trackStart and maps to position 0.
    for (int height : {29, 20, 0})
    {
        const ScrollThumb squeezed = ComputeScrollThumb(kDark, height, 1000, height, 0);
        EXPECT_EQ(ClampThumb(squeezed, squeezed.trackStart + 10), squeezed.trackStart) << height;
        EXPECT_EQ(PositionFromThumb(squeezed, 1000), 0) << height;
    }
}
