/*
 * Checks that the eyedropper cursor image is 16 by 16 with a mask, opaque at the hot spot, and
 * transparent at the bottom-left corner and at the pixel diagonally below-left of the hot spot.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include "mainwindow/EyedropperCursor.h"

namespace
{
TEST(EyedropperCursor, SixteenSquareWithItsTipOnTheHotSpot)
{
    const wxImage image(EyedropperCursorImage());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(16, 16));
    ASSERT_TRUE(image.HasMask());
    EXPECT_FALSE(image.IsTransparent(EyedropperHotSpotX, EyedropperHotSpotY));
    EXPECT_TRUE(image.IsTransparent(0, 15));
    EXPECT_TRUE(image.IsTransparent(EyedropperHotSpotX - 1, EyedropperHotSpotY + 1));
}
} // namespace
