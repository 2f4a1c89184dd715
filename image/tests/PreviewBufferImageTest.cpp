/*
 * Tests images built over a FakePreviewBuffer's block: CreateImageFromPreviewBuffer for an area,
 * and CreateImageFromWholePreviewBuffer for a full size. The tests check the scaled image size,
 * the colour type and depth taken from the buffer, and that the block's storage becomes tile 0
 * directly. They also check whether the buffer is asked to compute, and that a refused block or an
 * unknown mode yields null.
 */
#include "image/PreviewBufferImage.h"

#include "image/TiledImage.h"
#include "image/tests/FakePreviewBuffer.h"

#include <gtest/gtest.h>

namespace
{

TEST(PreviewBufferImage, AreaImageCarriesTheWholeBlockAsItsTile)
{
    // Block of 64 x 32 full-resolution pixels at (40, 20), kept at half scale.
    FakePreviewBuffer buffer(qorRect{40, 20, 64, 32}, 2, 0, 2);
    const qorRect area{50, 24, 21, 10};
    // The last argument false leaves the buffer's compute count at 0, while true in the next test
    // raises it to 1.
    _qorImage* image = CreateImageFromPreviewBuffer(&area, &buffer, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(buffer.computeCount, 0);
    // At half scale, a width of 21 rounds up to 11 and a height of 10 gives 5.
    EXPECT_EQ(image->width, 11);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->colourType, qorColourRGB);
    EXPECT_EQ(image->bitsPerPixel, 48);
    // The tile is marked external, the flag the tiled image tests use for memory the image does
    // not own.
    EXPECT_EQ(image->externalFlags[0], 1);
    // Scaled block (20, 10, 32, 16) shifted by the area's scaled corner (25, 12).
    EXPECT_EQ(image->tileRects[0].x, -5);
    EXPECT_EQ(image->tileRects[0].y, -2);
    EXPECT_EQ(image->tileRects[0].width, 32);
    EXPECT_EQ(image->tileRects[0].height, 16);
    EXPECT_EQ(image->tileData[0], buffer.Storage());
    // A row of 32 pixels with 2-byte samples takes 64 bytes per plane.
    EXPECT_EQ(image->rowStrides[0], 64);
    FreeImage(image);
}

TEST(PreviewBufferImage, WholeImageKeepsTheBlockInPlaceAndComputesOnRequest)
{
    FakePreviewBuffer buffer(qorRect{40, 20, 64, 32}, 2, 2, 1);
    const qorSize full{101, 51};
    _qorImage* image = CreateImageFromWholePreviewBuffer(&full, &buffer, true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(buffer.computeCount, 1);
    // The full size 101 x 51, halved with rounding up, gives 51 x 26.
    EXPECT_EQ(image->width, 51);
    EXPECT_EQ(image->height, 26);
    EXPECT_EQ(image->colourType, qorColourGray);
    EXPECT_EQ(image->bitsPerPixel, 8);
    // In the whole image, the scaled block corner (20, 10) is not shifted.
    EXPECT_EQ(image->tileRects[0].x, 20);
    EXPECT_EQ(image->tileRects[0].y, 10);
    FreeImage(image);
}

TEST(PreviewBufferImage, RefusedBlockOrUnknownModeGivesNoImage)
{
    FakePreviewBuffer refusing(qorRect{0, 0, 16, 16}, 1, 0, 1);
    refusing.refuse = true;
    const qorRect area{0, 0, 4, 4};
    // A buffer that refuses its block gives null even when asked to compute.
    EXPECT_EQ(CreateImageFromPreviewBuffer(&area, &refusing, true), nullptr);

    // Mode 9 is one the conversion does not accept.
    FakePreviewBuffer unknownMode(qorRect{0, 0, 16, 16}, 1, 9, 1);
    EXPECT_EQ(CreateImageFromPreviewBuffer(&area, &unknownMode, false), nullptr);
}

} // namespace
