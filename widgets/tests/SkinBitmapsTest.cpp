// Skin bitmaps built from XPM artwork through the toolkit.

#include "widgets/draw/SkinBitmaps.h"

#include "widgets/draw/ColumnRun.h"

#include "widgets/tests/support/GuiTest.h"

namespace
{

// 3 × 1: pure blue, white, bluish grey.
const char* const keyed_xpm[] = {"3 1 3 1", "b c #0000FF", "w c #FFFFFF", "g c #6464C8", "bwg"};
// The two-column left cap, one-column middle and three-column right cap of a stretched bar, 2 rows
// high.
const char* const left_xpm[] = {"2 2 1 1", "a c #0A0A0A", "aa", "aa"};
const char* const middle_xpm[] = {"1 2 1 1", "m c #141414", "m", "m"};
const char* const right_xpm[] = {"3 2 3 1", "x c #1E1E1E", "y c #282828", "z c #323232", "xyz", "xyz"};
const char* const colour_xpm[] = {"2 2 1 1", "c c #C86432", "cc", "cc"};
const char* const mask_xpm[] = {"1 2 2 1", "k c #000000", "w c #FFFFFF", "w", "k"};
// Not valid XPM, used to test how a build fails.
const char* const broken_xpm[] = {"not an xpm"};
// 1 × 3: transparent, bluish grey (alpha 155), white.
const char* const column_xpm[] = {"1 3 3 1", "b c #0000FF", "w c #FFFFFF", "g c #6464C8", "b", "g", "w"};

using SkinBitmaps = GuiTest;

TEST_F(SkinBitmaps, AlphaBitmapFromTheBlueKey)
{
    wxBitmap bitmap;
    // Pure blue turns transparent, white stays opaque, and the bluish grey gets alpha 155 with
    // straight grey 164 ≈ 100 × 255 / 155.
    MakeAlphaBitmap(bitmap, keyed_xpm, 1.0);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(3, 1));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(BitmapPixel(bitmap, 2, 0), (Rgba{164, 164, 164, 155}));
    // A factor of 0.5 halves the alpha, giving white 127.
    MakeAlphaBitmap(bitmap, keyed_xpm, 0.5);
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), (Rgba{255, 255, 255, 127}));
    // The same bitmap is reused, so a failed build must leave it not Ok even though it was Ok
    // before.
    MakeAlphaBitmap(bitmap, broken_xpm, 1.0);
    EXPECT_FALSE(bitmap.IsOk());
}

TEST_F(SkinBitmaps, StretchedBarOfAnyWidth)
{
    wxBitmap bar;
    // Width 9 = 2 for the left cap + 4 repeats of the middle + 3 for the right cap.
    MakeStretchedBitmap(bar, 9, left_xpm, middle_xpm, right_xpm);
    ASSERT_EQ(bar.GetSize(), wxSize(9, 2));
    const int expected[9] = {10, 10, 20, 20, 20, 20, 30, 40, 50};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(BitmapPixel(bar, x, 1), (Rgba{expected[x], expected[x], expected[x], 255})) << x;
    // Narrower than the caps: the left cap, then the right cap's last column.
    MakeStretchedBitmap(bar, 3, left_xpm, middle_xpm, right_xpm);
    ASSERT_EQ(bar.GetSize(), wxSize(3, 2));
    EXPECT_EQ(BitmapPixel(bar, 1, 0).red, 10);
    EXPECT_EQ(BitmapPixel(bar, 2, 0).red, 50);
}

TEST_F(SkinBitmaps, MaskedBitmapAndClearing)
{
    wxBitmap bitmap;
    // The mask is one column by two rows: where it is white, the colour stays opaque; where it is
    // black or where it has no pixel, the result is transparent.
    MakeMaskedBitmap(bitmap, colour_xpm, mask_xpm);
    ASSERT_EQ(bitmap.GetSize(), wxSize(2, 2));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), (Rgba{200, 100, 50, 255}));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), (Rgba{0, 0, 0, 0})) << "the mask is one column narrower";
    // Clearing turns the pixel to transparent black.
    ClearAlphaBitmap(bitmap);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), (Rgba{0, 0, 0, 0}));
}

TEST_F(SkinBitmaps, AlphaBitmapDrawsBlended)
{
    wxBitmap bitmap;
    MakeAlphaBitmap(bitmap, keyed_xpm, 1.0);
    // Drawn over black with the bitmap's alpha used, so the transparent pixel shows the
    // background.
    const wxImage painted = PaintToImage(
        wxSize(3, 1), [&](wxDC& dc) { dc.DrawBitmap(bitmap, 0, 0, true); }, *wxBLACK);
    EXPECT_EQ(PixelAt(painted, 0, 0), *wxBLACK);
    EXPECT_EQ(PixelAt(painted, 1, 0), *wxWHITE);
    // Grey 100 premultiplied by 155 over black shows 100, within rounding.
    EXPECT_NEAR(painted.GetRed(2, 0), 100, 1);
}

TEST_F(SkinBitmaps, ColumnRunDrawsAsTheColumnDrawnAtEachPlace)
{
    wxBitmap column;
    MakeAlphaBitmap(column, column_xpm, 1.0);
    ColumnRun run(column);
    const wxColour background(30, 120, 60);
    // The places include a zero-width run at x 1 and a run reaching the last column at x 3 + 5 − 1
    // = 7.
    for (const auto& place : {std::pair{0, 1}, {2, 5}, {1, 0}, {3, 5}})
    {
        // Plain variables, not a structured binding: clang 14 cannot capture one in a lambda.
        const int x = place.first, width = place.second;
        // The reference draws the column once at each x of the run, over the same green
        // background, so differences in blending would show.
        const wxImage expected = PaintToImage(
            wxSize(8, 3),
            [&](wxDC& dc)
            {
                for (int i = 0; i < width; ++i)
                    dc.DrawBitmap(column, x + i, 0, true);
            },
            background);
        const wxImage drawn = PaintToImage(
            wxSize(8, 3), [&](wxDC& dc) { run.Draw(dc, x, 0, width); }, background);
        for (int py = 0; py < 3; ++py)
            for (int px = 0; px < 8; ++px)
                EXPECT_EQ(PixelAt(drawn, px, py), PixelAt(expected, px, py))
                    << "run at " << x << " of " << width << ", pixel " << px << "," << py;
    }
}

} // namespace
