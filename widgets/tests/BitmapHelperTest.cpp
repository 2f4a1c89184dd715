// Drawing toolkit images into 32-bit bitmaps through the colour contexts.

#include "widgets/draw/BitmapHelper.h"

#include <cstring>

#include "platform/imaging/ColourTransform.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "widgets/draw/ColourConverterSimple.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

// Both colour contexts are reset after each test, so one set by a test cannot reach the next.
class BitmapHelperTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetImageColourContext(std::nullopt, false);
        SetMonitorColourContext(std::nullopt);
        GuiTest::TearDown();
    }

    // Red is 20 + 20x, green 200 − 30y and blue 90. These stay within a byte for the sizes used
    // here: up to 10 wide (red 200) and up to 6 high (green 50).
    static wxImage Pattern(int width, int height)
    {
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetRGB(x, y, 20 + x * 20, 200 - y * 30, 90);
        return image;
    }

    // Every byte of every pixel is 7, so an untouched pixel, its alpha included, reads {7, 7, 7,
    // 7}.
    static wxBitmap Sentinels(int width, int height)
    {
        wxBitmap bitmap = MakeRgbaBitmap(width, height);
        AccessRgbaPixels(bitmap,
                         [](const RgbaPixels& pixels)
                         {
                             for (int y = 0; y < pixels.height; ++y)
                                 for (int x = 0; x < pixels.width; ++x)
                                     std::fill(pixels.At(x, y), pixels.At(x, y) + 4, 7);
                         });
        return bitmap;
    }
};

TEST_F(BitmapHelperTest, DrawsTheRectangleOpaqueOrWithTheImagesAlpha)
{
    wxImage image = Pattern(10, 4);
    wxBitmap target = Sentinels(10, 4);
    // With only a monitor context set, the expected pixels are still the image's own colours.
    SetMonitorColourContext(imaging::ColourContext(imaging::testing::MakeProfile(false)));
    BitmapHelperWin().Draw(target, image, wxRect(3, 1, 5, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
        {
            // Rectangle (3, 1, 5, 2) covers x 3 to 7 and y 1 to 2. Pixels there take the image's
            // colour with alpha 255, since the image has no alpha yet; all others keep the
            // sentinel bytes.
            const bool inside = x >= 3 && x < 8 && y >= 1 && y < 3;
            const Rgba expected =
                inside ? Rgba{image.GetRed(x, y), image.GetGreen(x, y), 90, 255} : Rgba{7, 7, 7, 7};
            EXPECT_EQ(BitmapPixel(target, x, y), expected) << x << "," << y;
        }
    image.SetAlpha();
    // A 10×4 image has a 40-byte alpha plane, here set entirely to 128.
    memset(image.GetAlpha(), 128, 40);
    BitmapHelperWin().Draw(target, image, wxRect(0, 0, 20, 20)); // clipped to the image and target
    // The corner pixel (9, 3), outside the first rectangle, now carries the image's colour and its
    // alpha of 128.
    EXPECT_EQ(BitmapPixel(target, 9, 3), (Rgba{image.GetRed(9, 3), image.GetGreen(9, 3), 90, 128}));
}

TEST_F(BitmapHelperTest, ImageContextConvertsToSrgbWithoutADisplayContext)
{
    const imaging::ColourContext wide(imaging::testing::MakeProfile(false));
    // A reference transform from the wide context to sRGB, 24-bit RGB in and out. Its output is
    // the expected result, within 1 for rounding.
    const auto reference = imaging::ColourTransform::Create(wide, imaging::ColourContext::SRGB(),
                                                            imaging::PixelFormat::Format24bppRGB,
                                                            imaging::PixelFormat::Format24bppRGB);
    ASSERT_NE(reference, nullptr);
    const wxImage image = Pattern(4, 1);
    uint8_t expected[12];
    // Four pixels give 12 bytes, three per pixel.
    reference->Apply(image.GetData(), expected, 4);
    SetImageColourContext(wide, false);
    wxBitmap target = Sentinels(4, 1);
    BitmapHelperWin().Draw(target, image, wxRect(0, 0, 4, 1));
    for (int x = 0; x < 4; ++x)
    {
        const Rgba pixel = BitmapPixel(target, x, 0);
        EXPECT_NEAR(pixel.red, expected[x * 3], 1);
        EXPECT_NEAR(pixel.green, expected[x * 3 + 1], 1);
        EXPECT_NEAR(pixel.blue, expected[x * 3 + 2], 1);
    }
    // One colour through the converter takes the same way.
    uint8_t out[3] = {};
    // This is pixel x = 2, so its reference values start at byte 6.
    const uint8_t colour[3] = {image.GetRed(2, 0), image.GetGreen(2, 0), image.GetBlue(2, 0)};
    ColourConverterSimple().ConvertToDisplay(wxSize(1, 1), ColourSpaceCode::Rgb, 1, 3, 3, 1, colour, out);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[c], expected[6 + c], 1);
}

TEST_F(BitmapHelperTest, SetBitmapAlphaIsClippedToTargetAndPlane)
{
    wxBitmap target = Sentinels(4, 4);
    const unsigned char plane[2 * 2] = {128, 128, 128, 128};
    // Clipped to the 4×4 target and the 2×2 plane, only x and y 0 to 1 receive alpha. So (1, 1)
    // gets 128 and (2, 1) keeps 7.
    SetBitmapAlpha(target, plane, wxRect(-1, -1, 10, 10), 2, 2);
    EXPECT_EQ(BitmapPixel(target, 1, 1).alpha, 128);
    EXPECT_EQ(BitmapPixel(target, 2, 1).alpha, 7);
    // With no plane, the pixel left after clipping, (3, 3), becomes opaque and keeps its colour
    // bytes.
    SetBitmapAlpha(target, nullptr, wxRect(3, 3, 5, 5), 0, 0);
    EXPECT_EQ(BitmapPixel(target, 3, 3), (Rgba{7, 7, 7, 255}));
}

TEST_F(BitmapHelperTest, PlainHelperReplacesTheTargetByTheWholeImage)
{
    wxBitmap target = Sentinels(1, 1);
    // The plain helper ignores the 1×1 rectangle and replaces the target with the whole 6×5 image.
    BitmapHelper().Draw(target, Pattern(6, 5), wxRect(0, 0, 1, 1));
    EXPECT_EQ(target.GetSize(), wxSize(6, 5));
}

} // namespace
