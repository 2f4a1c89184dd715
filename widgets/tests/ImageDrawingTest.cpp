// Colour-managed drawing of image rectangles on plain buffers.

#include "widgets/draw/ImageDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/imaging/tests/ImagingFixtures.h"

namespace
{

using imaging::ColourContext;
using imaging::PixelFormat;

// Fills every target byte, so anything a draw leaves alone can be told apart. Untouched checks all
// four bytes of a pixel.
constexpr uint8_t sentinel = 0x5A;

// A source of interleaved RGB bytes and a zeroed alpha plane, both width × height pixels.
struct Image
{
    int width, height;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;

    Image(int w, int h)
        : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3), alpha(static_cast<size_t>(w) * h)
    {
        // Byte i gets (i × 37 + 11) mod 256, so neighbouring bytes and pixels differ and a shifted
        // copy would show.
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    RgbImage View(bool withAlpha = false) const
    {
        return {rgb.data(), withAlpha ? alpha.data() : nullptr, width, height};
    }
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// A destination of four bytes per pixel with a stride of width × 4.
struct Target
{
    int width, height;
    std::vector<uint8_t> bytes;
    Target(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4, sentinel) {}
    RgbaPixels View() { return {bytes.data(), width, height, width * 4}; }
    const uint8_t* At(int x, int y) const { return bytes.data() + (static_cast<size_t>(y) * width + x) * 4; }
    bool Untouched(int x, int y) const
    {
        const uint8_t* p = At(x, y);
        return p[0] == sentinel && p[1] == sentinel && p[2] == sentinel && p[3] == sentinel;
    }
};

// One transform cache for the whole test, plus three colour contexts: the two test profiles and
// sRGB.
class ImageDrawing : public ::testing::Test
{
protected:
    imaging::ColourTransformCache cache;
    const ColourContext wide{imaging::testing::MakeProfile(false)};
    const ColourContext grey{imaging::testing::MakeProfile(true)};
    const ColourContext srgb = ColourContext::SRGB();
};

// With no image context there is no transform even when a display profile is given, so the RGB
// bytes are copied as they are.
TEST_F(ImageDrawing, WithoutImageContextColoursPassAsTheyAreAlsoWithADisplayProfile)
{
    const ImageTransform transform = ChooseImageTransform(cache, std::nullopt, false, wide);
    EXPECT_EQ(transform.transform, nullptr);
    const Image image(4, 3);
    Target target(4, 3);
    DrawImageRect(image.View(), wxRect(0, 0, 4, 3), target.View(), transform, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(target.At(x, y)[c], image.At(x, y)[c]);
            EXPECT_EQ(target.At(x, y)[3], sentinel) << "drawing leaves the alpha to the alpha step";
        }
}

TEST_F(ImageDrawing, ConvertsToTheDisplayProfileOrToSrgbWithoutOne)
{
    const Image image(5, 2);
    // Builds a reference transform between the two contexts and runs it over all 10 pixels. The
    // drawn result must match it within one step per channel.
    const auto expectConversion =
        [&](const ImageTransform& transform, const ColourContext& source, const ColourContext& target)
    {
        const auto reference = imaging::ColourTransform::Create(source, target, PixelFormat::Format24bppRGB,
                                                                PixelFormat::Format24bppRGB);
        ASSERT_NE(reference, nullptr);
        std::vector<uint8_t> expected(image.rgb.size());
        reference->Apply(image.rgb.data(), expected.data(), 10);
        Target drawn(5, 2);
        DrawImageRect(image.View(), wxRect(0, 0, 5, 2), drawn.View(), transform, false);
        for (int i = 0; i < 10; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(drawn.bytes[i * 4 + c], expected[i * 3 + c], 1) << "pixel " << i;
    };
    // An image with a context and no display profile is converted to sRGB, and an sRGB image is
    // converted to the display's profile.
    expectConversion(ChooseImageTransform(cache, wide, false, std::nullopt), wide, srgb);
    expectConversion(ChooseImageTransform(cache, srgb, false, wide), srgb, wide);
    // A wide-gamut image drawn without a display profile really changes.
    Target drawn(5, 2);
    DrawImageRect(image.View(), wxRect(0, 0, 5, 2), drawn.View(),
                  ChooseImageTransform(cache, wide, false, {}), false);
    int differing = 0;
    for (int i = 0; i < 10; ++i)
        differing += drawn.bytes[i * 4] != image.rgb[i * 3];
    EXPECT_GT(differing, 0);
}

// Green and blue vary freely while the reds rise 10, 120, 250. Each output must therefore be grey
// and rise with the red, and with no context the grey equals the red byte.
TEST_F(ImageDrawing, GreyImageReadsOnlyRed)
{
    Image image(3, 1);
    image.rgb = {10, 200, 30, 120, 0, 0, 250, 1, 2};
    for (const auto& context : {std::optional<ColourContext>{}, std::optional<ColourContext>{srgb},
                                std::optional<ColourContext>{grey}})
    {
        const ImageTransform transform = ChooseImageTransform(cache, context, true, srgb);
        Target target(3, 1);
        DrawImageRect(image.View(), wxRect(0, 0, 3, 1), target.View(), transform, true);
        for (int x = 0; x < 3; ++x)
        {
            const uint8_t* p = target.At(x, 0);
            EXPECT_EQ(p[0], p[1]);
            EXPECT_EQ(p[1], p[2]);
            if (!context)
            {
                EXPECT_EQ(p[0], image.At(x, 0)[0]);
            }
        }
        // Grey of the same red gives the same colour whatever green and blue hold.
        EXPECT_LT(target.At(0, 0)[0], target.At(1, 0)[0]);
        EXPECT_LT(target.At(1, 0)[0], target.At(2, 0)[0]);
    }
    // greyInput follows the profile: it is set for the grey one and clear for sRGB, even with the
    // grey flag passed.
    EXPECT_TRUE(ChooseImageTransform(cache, grey, true, srgb).greyInput);
    EXPECT_FALSE(ChooseImageTransform(cache, srgb, true, srgb).greyInput) << "an RGB profile takes RGB input";
}

TEST_F(ImageDrawing, DrawsExactlyTheRectangleClippedToImageAndTarget)
{
    const Image image(10, 4);
    struct Case
    {
        wxRect rect;
        int targetWidth, targetHeight;
        wxRect drawn; // what must change
    };
    // The drawn area is the rectangle clipped to the image and to the target, in shared
    // coordinates. For example, {8, 2, 6, 6} over the 10 × 4 image leaves x 8 to 9 and y 2 to 3,
    // which is {8, 2, 2, 2}, and {-3, -2, 5, 4} leaves x 0 to 1 and y 0 to 1.
    const Case cases[] = {
        {{3, 1, 5, 2}, 10, 4, {3, 1, 5, 2}},   // width 5 at x = 3
        {{8, 2, 6, 6}, 10, 4, {8, 2, 2, 2}},   // beyond the image
        {{-3, -2, 5, 4}, 10, 4, {0, 0, 2, 2}}, // before it
        {{0, 0, 10, 4}, 6, 3, {0, 0, 6, 3}},   // a smaller target
        {{20, 0, 4, 4}, 10, 4, {}},            // wholly outside
        {{2, 1, -4, 2}, 10, 4, {}},            // negative width
    };
    for (const Case& c : cases)
    {
        Target target(c.targetWidth, c.targetHeight);
        // An empty transform copies bytes, so each drawn pixel must equal the image pixel at the
        // same position.
        DrawImageRect(image.View(), c.rect, target.View(), {}, false);
        for (int y = 0; y < c.targetHeight; ++y)
            for (int x = 0; x < c.targetWidth; ++x)
            {
                if (c.drawn.Contains(x, y))
                    EXPECT_EQ(target.At(x, y)[0], image.At(x, y)[0]) << x << "," << y;
                else
                    EXPECT_TRUE(target.Untouched(x, y)) << x << "," << y;
            }
    }
}

TEST_F(ImageDrawing, AlphaComesFromThePlaneOrIsOpaqueAndIsClipped)
{
    Target target(4, 4);
    std::vector<uint8_t> plane(3 * 2, 128); // 3 × 2
    // The plane lies over the target from its origin, so the rectangle 1, 1, 10, 10 is clipped to
    // the plane's 3 × 2 and covers only x 1 to 2 on row 1.
    ApplyAlphaPlane(target.View(), plane.data(), 3, 2, wxRect(1, 1, 10, 10));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool inside = x >= 1 && x < 3 && y == 1;
            EXPECT_EQ(target.At(x, y)[3], inside ? 128 : sentinel) << x << "," << y;
            EXPECT_EQ(target.At(x, y)[0], sentinel) << "colours are straight and stay";
        }
    // With no plane, the rectangle clipped to the 4 × 4 target becomes opaque and nothing outside
    // it changes.
    ApplyAlphaPlane(target.View(), nullptr, 0, 0, wxRect(2, 2, 5, 5));
    EXPECT_EQ(target.At(3, 3)[3], 255);
    EXPECT_EQ(target.At(1, 3)[3], sentinel);
}

} // namespace
