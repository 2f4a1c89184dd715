/*
 * Checks the control-point cursor image: 21 by 21 pixels with a mask, grey under the hot spot,
 * white on the ring to its right, a black tick at the top middle and a transparent corner.
 */
#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "mainwindow/ControlPointCursor.h"

namespace
{
TEST(ControlPointCursor, RingAroundTheHotSpotWithTicksOnTheAxes)
{
    const wxImage image(ControlPointCursorImage());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(21, 21));
    ASSERT_TRUE(image.HasMask());
    // A masked pixel reads as a default wxColour, so the corner check tells a transparent pixel
    // apart from any painted colour.
    const auto colour = [&](int x, int y)
    {
        return image.IsTransparent(x, y)
                   ? wxColour()
                   : wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    EXPECT_EQ(colour(ControlPointHotSpotX, ControlPointHotSpotY), wxColour(128, 128, 128)); // the cross
    EXPECT_EQ(colour(15, 10), *wxWHITE);                                                    // the ring
    EXPECT_EQ(colour(10, 0), *wxBLACK);                                                     // a tick
    EXPECT_EQ(colour(0, 0), wxColour());                                                    // clear corner
}
} // namespace
