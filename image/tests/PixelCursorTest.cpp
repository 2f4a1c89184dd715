/*
 * Tests the PixelCursor read cursors for one or three planes of 8- or 16-bit samples. ReadRun
 * drives a cursor through MoveTo, Get and Advance. Expected builds the same run from Pattern, with
 * every coordinate clamped into the image, so a read outside the image must repeat the nearest
 * edge pixel. The tests cover edge replication for each cursor type and area, the counts returned
 * by MoveTo, banded cursors over strips of tiles, runs crossing views, zeros under a band without
 * a tile, and copies of a begun cursor.
 */
#include "image/PixelCursors.h"

#include "image/tests/ImageFixtures.h"
#include "image/tests/MultiViewImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Encodes plane, row and column in one value: x 3, y 2, plane 1 gives 123. The largest value used
// here still fits in 8 bits.
int32_t Pattern(int32_t x, int32_t y, int32_t plane)
{
    return plane * 100 + y * 10 + x;
}

// Reads count pixels of plane from (x, y) through the cursor.
template <typename Cursor>
std::vector<int32_t> ReadRun(Cursor& cursor, int32_t x, int32_t y, int32_t count, int32_t plane)
{
    std::vector<int32_t> values;
    cursor.MoveTo(x, y);
    for (int32_t i = 0; i < count; ++i)
    {
        values.push_back(static_cast<int32_t>(cursor.Get(plane)));
        cursor.Advance();
    }
    return values;
}

// Clamps each column and the row into the image. In a 6-wide image, x -3 reads column 0 and x 8
// reads column 5.
std::vector<int32_t> Expected(int32_t x, int32_t y, int32_t count, int32_t plane, int32_t width,
                              int32_t height)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i)
        values.push_back(Pattern(ClampInt(x + i, 0, width - 1), ClampInt(y, 0, height - 1), plane));
    return values;
}

template <typename Cursor> void CheckEdgesReplicate(const _qorImage* image, const qorRect& area)
{
    Cursor cursor;
    cursor.Begin(image, &area);
    // Reads every row from 3 above to 3 below the image, each from 3 columns left of it to 3 right
    // of it, for all three planes.
    for (int32_t y = -3; y < image->height + 3; ++y)
        for (int32_t plane = 0; plane < 3; ++plane)
            EXPECT_EQ(ReadRun(cursor, -3, y, image->width + 6, plane),
                      Expected(-3, y, image->width + 6, plane, image->width, image->height))
                << "row " << y << " plane " << plane;
    cursor.End();
}

TEST(PixelCursor, EdgesAndCornersRepeatInEveryInstance)
{
    ImagePtr image8 = MakeImage(6, 5, qorColourRGB, 1);
    ImagePtr image16 = MakeImage(6, 5, qorColourRGB, 2);
    FillImage<uint8_t>(image8.get(), Pattern);
    FillImage<uint16_t>(image16.get(), Pattern);
    // The areas are the image itself, one larger than the image on every side, and one well inside
    // it. Reads outside each area must still replicate the image's edges.
    const qorRect areas[] = {{0, 0, 6, 5}, {-4, -4, 20, 20}, {2, 1, 2, 2}};
    for (const qorRect& area : areas)
    {
        CheckEdgesReplicate<PixelCursor3x8Ansi>(image8.get(), area);
        CheckEdgesReplicate<PixelCursor3x8Sse>(image8.get(), area);
        CheckEdgesReplicate<PixelCursor3x8Sse2>(image8.get(), area);
        CheckEdgesReplicate<PixelCursor3x16Ansi>(image16.get(), area);
        CheckEdgesReplicate<PixelCursor3x16Sse>(image16.get(), area);
        CheckEdgesReplicate<PixelCursor3x16Sse2>(image16.get(), area);
    }
}

TEST(PixelCursor, MoveToCountsSamplesToTheViewsRightEdge)
{
    ImagePtr image = MakeImage(6, 5, qorColourGray, 1);
    PixelCursor1x8Ansi cursor;
    const qorRect area{0, 0, 6, 5};
    cursor.Begin(image.get(), &area);
    EXPECT_TRUE(cursor.Whole());
    // MoveTo returns the samples up to the view's right edge. Column -3 is clamped to 0 and leaves
    // 6. Column 2 leaves 4. Column 11 is clamped to 5 and leaves 1.
    EXPECT_EQ(cursor.MoveTo(-3, 0), 6);
    EXPECT_EQ(cursor.MoveTo(2, 0), 4);
    EXPECT_EQ(cursor.MoveTo(6 + 5, 0), 1);
    cursor.End();
    // The test expects a second End to be accepted.
    cursor.End();
}

// Two horizontal strips: a cursor over both is banded and relocks between them.
TEST(PixelCursor, BandedCursorFollowsTileStrips)
{
    // Two strips of 7 x 4, one above the other, with 2-byte samples.
    TiledFixture fixture(7, 8, qorColourRGB, 2, {{0, 0, 7, 4}, {0, 4, 7, 4}});
    FillImage<uint16_t>(fixture.image.get(), Pattern);
    PixelCursor3x16Sse cursor;
    const qorRect area{0, 0, 7, 8};
    cursor.Begin(fixture.image.get(), &area);
    // The area covers both strips, so no single tile holds it and the cursor is not whole.
    EXPECT_FALSE(cursor.Whole());
    // The rows include -2 and 9 outside the image, 3 and 4 on each side of the strip boundary, and
    // 1 last to move back up into the first strip.
    for (int32_t y : {-2, 0, 3, 4, 7, 9, 1})
        EXPECT_EQ(ReadRun(cursor, -2, y, 11, 1), Expected(-2, y, 11, 1, 7, 8)) << y;

    // An area inside one strip is whole.
    const qorRect inside{1, 4, 3, 2};
    // Begin is called again on the same cursor without End between.
    cursor.Begin(fixture.image.get(), &inside);
    EXPECT_TRUE(cursor.Whole());
    EXPECT_EQ(ReadRun(cursor, 0, 5, 3, 2), Expected(0, 5, 3, 2, 7, 8));
}

TEST(PixelCursor, RunsCrossFromViewToViewOfOneBand)
{
    // Three tiles side by side in one band, split at columns 5 and 9.
    TiledFixture fixture(12, 3, qorColourRGB, 1, {{0, 0, 5, 3}, {5, 0, 4, 3}, {9, 0, 3, 3}});
    FillImage<uint8_t>(fixture.image.get(), Pattern);
    InstallMultiViewAccessors(fixture.image.get());
    PixelCursor3x8Ansi cursor;
    const qorRect area{0, 0, 12, 3};
    cursor.Begin(fixture.image.get(), &area);
    for (int32_t y = 0; y < 3; ++y)
    {
        EXPECT_EQ(ReadRun(cursor, -2, y, 16, 0), Expected(-2, y, 16, 0, 12, 3));
        // A run of 8 from column 6 crosses into the third tile at column 9 and is clamped at
        // column 11 for its last two reads.
        EXPECT_EQ(ReadRun(cursor, 6, y, 8, 2), Expected(6, y, 8, 2, 12, 3));
    }
}

TEST(PixelCursor, NoTileUnderTheBandReadsZeros)
{
    // One tile covers only the left half, columns 0 to 3.
    TiledFixture fixture(8, 4, qorColourGray, 1, {{0, 0, 4, 4}});
    FillImage<uint8_t>(fixture.image.get(), [](int32_t, int32_t, int32_t) { return 7; });
    PixelCursor1x8Ansi cursor;
    const qorRect area{0, 0, 8, 4};
    cursor.Begin(fixture.image.get(), &area);
    EXPECT_EQ(ReadRun(cursor, 5, 1, 3, 0), (std::vector<int32_t>{0, 0, 0}));
    // The test expects zeros here too, even though columns 0 and 1 lie inside the only tile, whose
    // samples are 7.
    EXPECT_EQ(ReadRun(cursor, 0, 1, 2, 0), (std::vector<int32_t>{0, 0}));
}

TEST(PixelCursor, ACopyBeginsAnewOverTheSameArea)
{
    ImagePtr image = MakeImage(9, 6, qorColourRGB, 1);
    FillImage<uint8_t>(image.get(), Pattern);
    PixelCursor3x8Sse2 original;
    const qorRect area{-2, 1, 30, 3};
    original.Begin(image.get(), &area);
    // Three copies are made while the original is begun, and the original ends before any of them
    // is used.
    std::vector<PixelCursor3x8Sse2> copies(3, original);
    original.End();
    for (PixelCursor3x8Sse2& copy : copies)
    {
        EXPECT_TRUE(copy.Whole());
        // The area starting at x -2 with width 30 is cut to the image: x 0, width 9.
        EXPECT_EQ(copy.Area().x, 0);
        EXPECT_EQ(copy.Area().width, 9);
        EXPECT_EQ(ReadRun(copy, -1, 2, 12, 1), Expected(-1, 2, 12, 1, 9, 6));
    }
}

} // namespace
