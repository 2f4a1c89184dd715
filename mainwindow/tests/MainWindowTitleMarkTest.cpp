/*
 * Renders the title mark and checks its 142 x 16 size, its transparent corners, the exact colour
 * of the dot at (8, 8), and that more than 40 pixels right of x = 20 are over half opaque, enough
 * to hold the name.
 */
#include "mainwindow/MainWindowTitleMark.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{
TEST(MainWindowTitleMarkTest, RingAndNameOnATransparentGround)
{
    ASSERT_TRUE(StartGuiTesting());
    const wxBitmap mark = MainWindowTitleMark();
    ASSERT_EQ(mark.GetSize(), wxSize(142, 16));
    EXPECT_EQ(BitmapPixel(mark, 0, 0).alpha, 0);
    EXPECT_EQ(BitmapPixel(mark, 141, 15).alpha, 0);
    EXPECT_EQ(BitmapPixel(mark, 8, 8), (Rgba{240, 150, 40, 255})); // the dot
    int nameCoverage = 0;
    for (int x = 20; x < 142; ++x)
        for (int y = 0; y < 16; ++y)
            nameCoverage += BitmapPixel(mark, x, y).alpha > 128 ? 1 : 0;
    EXPECT_GT(nameCoverage, 40);
}
} // namespace
