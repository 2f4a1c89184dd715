/*
 * Tests PixelAccess, which is started with Begin on an image and an area, placed with MoveTo,
 * reads and writes one plane's sample with Get and Put, steps right with Advance and is finished
 * with End. The tests check four things. Put changes only its own plane and narrows a wider value
 * to the stored sample. Positions left of or past the tile land on its edge. Advance crosses into
 * the tile to the right. A position that no tile holds is ignored.
 */
#include "image/PixelAccess.h"

#include "image/tests/ImageFixtures.h"
#include "image/tests/MultiViewImage.h"

#include <gtest/gtest.h>

namespace
{

TEST(PixelAccess, PutTouchesOnlyItsPlaneAndConverts)
{
    ImagePtr image = MakeImage(4, 2, qorColourRGB, 1);
    FillImage<uint8_t>(image.get(), [](int32_t, int32_t, int32_t plane) { return 10 + plane; });
    PixelAccess<uint8_t, uint16_t> access;
    const qorRect area{0, 0, 4, 2};
    access.Begin(image.get(), &area);
    // MoveTo returns the samples left up to the right edge: column 1 in a 4-wide area leaves
    // columns 1, 2 and 3, so 3.
    EXPECT_EQ(access.MoveTo(1, 1), 3);
    // Put returns the stored sample, which is 0x12FF narrowed to its high byte 0x12.
    EXPECT_EQ(access.Put(0x12FF, 1), 0x12);
    access.Advance();
    // Only the high byte 0xAB of 0xAB00 is kept at column 2.
    access.Put(0xAB00, 1);
    access.End();
    EXPECT_EQ(ReadSample<uint8_t>(image.get(), 1, 1, 1), 0x12);
    EXPECT_EQ(ReadSample<uint8_t>(image.get(), 2, 1, 1), 0xAB);
    // Planes 0 and 2 keep their fill values 10 and 12 across the whole row, so Put touched only
    // plane 1.
    for (int32_t x = 0; x < 4; ++x)
    {
        EXPECT_EQ(ReadSample<uint8_t>(image.get(), x, 1, 0), 10);
        EXPECT_EQ(ReadSample<uint8_t>(image.get(), x, 1, 2), 12);
    }
}

TEST(PixelAccess, PositionsLeftOfAndBeyondTheTileHitItsEdge)
{
    // A 3 x 3 gray image with 2-byte samples, all zero.
    ImagePtr image = MakeImage(3, 3, qorColourGray, 2);
    FillImage<uint16_t>(image.get(), [](int32_t, int32_t, int32_t) { return 0; });
    PixelAccess<uint16_t> access;
    const qorRect area{0, 0, 3, 3};
    access.Begin(image.get(), &area);
    access.MoveTo(-2, -5); // two advances repeat column 0 of row 0
    for (int32_t value = 1; value <= 6; ++value)
    {
        access.Put(value, 0);
        access.Advance();
    }
    access.End();
    // Values 1 and 2 land on column 0, and 3 overwrites them. Then 4 lands on column 1, and 5 on
    // column 2, which 6 overwrites. So past the right edge, Advance stays on the last column.
    EXPECT_EQ(ReadSample<uint16_t>(image.get(), 0, 0, 0), 3);
    EXPECT_EQ(ReadSample<uint16_t>(image.get(), 1, 0, 0), 4);
    EXPECT_EQ(ReadSample<uint16_t>(image.get(), 2, 0, 0), 6);
    // Row 1 stays zero because the row -5 was clamped to row 0 and never moved on.
    EXPECT_EQ(ReadSample<uint16_t>(image.get(), 0, 1, 0), 0);
}

TEST(PixelAccess, AdvanceMovesIntoTheTileToTheRight)
{
    // Two tiles side by side, split at column 3, so a run from column 1 crosses into the second
    // tile.
    TiledFixture fixture(8, 2, qorColourRGB, 1, {{0, 0, 3, 2}, {3, 0, 5, 2}});
    FillImage<uint8_t>(fixture.image.get(), [](int32_t, int32_t, int32_t) { return 0; });
    PixelAccess<uint8_t> access;
    const qorRect area{0, 0, 8, 2};
    access.Begin(fixture.image.get(), &area);
    access.MoveTo(1, 1);
    for (int32_t x = 1; x < 8; ++x)
    {
        // Each sample still reads the fill value 0 before it is overwritten, including after the
        // crossing.
        EXPECT_EQ(access.Get(2), 0);
        access.Put(x * 3, 2);
        access.Advance();
    }
    access.End();
    for (int32_t x = 1; x < 8; ++x)
        EXPECT_EQ(ReadSample<uint8_t>(fixture.image.get(), x, 1, 2), x * 3);
    // Column 0 was never reached, so it keeps 0.
    EXPECT_EQ(ReadSample<uint8_t>(fixture.image.get(), 0, 1, 2), 0);
}

TEST(PixelAccess, SearchesTheViewsOfItsLockAndIgnoresPlacesWithoutTiles)
{
    // Three one-row tiles covering columns 0-2, 3-5 and 6-7, which leaves column 8 with no tile.
    TiledFixture fixture(9, 1, qorColourGray, 1, {{0, 0, 3, 1}, {3, 0, 3, 1}, {6, 0, 2, 1}});
    FillImage<uint8_t>(fixture.image.get(), [](int32_t, int32_t, int32_t) { return 1; });
    // InstallMultiViewAccessors replaces the image's accessors before Begin, so the lock seen by
    // PixelAccess is the one they produce.
    InstallMultiViewAccessors(fixture.image.get());
    PixelAccess<uint8_t> access;
    const qorRect area{0, 0, 9, 1};
    access.Begin(fixture.image.get(), &area);
    access.MoveTo(4, 0);
    access.Put(40, 0);
    access.MoveTo(8, 0); // no tile holds column 8
    access.Put(80, 0);
    access.MoveTo(7, 0);
    access.Put(70, 0);
    access.End();
    EXPECT_EQ(ReadSample<uint8_t>(fixture.image.get(), 4, 0, 0), 40);
    EXPECT_EQ(ReadSample<uint8_t>(fixture.image.get(), 7, 0, 0), 70);
    // Column 6 still holds the fill value 1, so the write at column 8 did not land on the near
    // edge of the last tile.
    EXPECT_EQ(ReadSample<uint8_t>(fixture.image.get(), 6, 0, 0), 1);
}

} // namespace
