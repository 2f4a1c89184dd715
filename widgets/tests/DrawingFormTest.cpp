// Bitmaps kept in the toolkit's drawing form, written by copying pieces in.

#include "widgets/draw/DrawingForm.h"

#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

using DrawingForm = GuiTest;

wxBitmap Filled(int width, int height, Rgba colour)
{
    wxBitmap bitmap = MakeRgbaBitmap(width, height);
    AccessRgbaPixels(bitmap,
                     [&](const RgbaPixels& pixels)
                     {
                         for (int y = 0; y < height; ++y)
                             for (int x = 0; x < width; ++x)
                             {
                                 uint8_t* p = pixels.At(x, y);
                                 p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue, p[3] = colour.alpha;
                             }
                     });
    return bitmap;
}

TEST_F(DrawingForm, CopiedPiecesReplaceOnlyThePixelsUnderThem)
{
    wxBitmap target = MakeDrawingFormBitmap(6, 4);
    ASSERT_TRUE(target.IsOk());
    EXPECT_EQ(target.GetSize(), wxSize(6, 4));
    EXPECT_EQ(BitmapPixel(target, 5, 3), (Rgba{0, 0, 0, 0}));

    const Rgba ground{30, 60, 90, 255}, half{200, 100, 50, 128}, edge{10, 250, 10, 255};
    CopyIntoDrawingForm(target, Filled(6, 4, ground), wxPoint(0, 0));
    // A half-transparent piece keeps its own alpha: copied, not blended over the ground.
    CopyIntoDrawingForm(target, Filled(3, 2, half), wxPoint(2, 1));
    // A piece over the edge is clipped to the target.
    CopyIntoDrawingForm(target, Filled(4, 4, edge), wxPoint(5, 3));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const Rgba pixel = BitmapPixel(target, x, y);
            const Rgba expected = x == 5 && y == 3                      ? edge
                                  : x >= 2 && x < 5 && y >= 1 && y < 3 ? half
                                                                       : ground;
            // The drawing form is premultiplied: straight colours come back within a step or two.
            EXPECT_NEAR(pixel.red, expected.red, 2) << x << "," << y;
            EXPECT_NEAR(pixel.green, expected.green, 2) << x << "," << y;
            EXPECT_NEAR(pixel.blue, expected.blue, 2) << x << "," << y;
            EXPECT_EQ(pixel.alpha, expected.alpha) << x << "," << y;
        }
}

} // namespace
