/*
 * Tests the joined-interpolation read-back that makes a one-plane 16-bit image from a source image
 * and a BilateralGrid. It also covers the luma used to bin pixels, the splitting of rows into
 * bands and the LSC combine of read-back and blur. BuiltGrid prepares, accumulates and builds a
 * grid from an 8-bit image, in that order. ReadBack fills one parameter block with
 * JoinedInterpolationBlock and runs a job once per band, resetting firstRow and lastRow each time,
 * so banded runs can be compared with single-band runs. Results are checked against 32 times a
 * grid mean, across 8- and 16-bit sources, factors 1 and 2, and the portable and SSE2 jobs.
 */
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "engine/BilateralGrid.h"
#include "engine/prep/BandRows.h"
#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/JoinedInterpolationRows.h"
#include "engine/prep/LscCombine.h"
#include "engine/tests/PrepTestImages.h"

using namespace preptest;

namespace
{
using Colour = std::function<int32_t(int32_t plane, int32_t x, int32_t y)>;

// A grid built in one piece from an 8-bit image of width x height.
struct BuiltGrid
{
    // The whole image is accumulated in one call between Prepare and Build, and the grid is only
    // read after Build.
    BuiltGrid(int32_t width, int32_t height, const Colour& colour)
    {
        const qorRect whole = {0, 0, width, height};
        auto image = MakeImage(width, height, qorColourRGB, 24, whole);
        Fill<uint8_t>(image.get(), whole, 3,
                      [&](int32_t p, int32_t x, int32_t y) { return uint8_t(colour(p, x, y)); });
        grid.Prepare(width, height);
        grid.Accumulate(image.get(), &whole);
        grid.Build();
    }

    BilateralGrid grid;
};

// The read-back of a source image over area, into a one-plane 16-bit image, in the given bands.
ImagePtr ReadBack(const BilateralGrid& grid, const _qorImage* source, const qorRect& area, int32_t factor,
                  JoinedInterpolationJob job, int32_t bands = 1)
{
    // The destination has the source's size, but only samples inside the area are ever read back.
    auto destination = MakeImage(source->width, source->height, qorColourGray, 16, area);
    LSC_joined_interpolation_param block =
        JoinedInterpolationBlock(grid, source, destination.get(), &area, factor, 0, 0);
    // The block is set up once, and each band overwrites only its row range. Every job call must
    // return 0.
    for (int32_t band = 0; band < bands; ++band)
    {
        // With more bands than rows, some bands come back empty, with last one below first, as
        // PrepBands.SplitsOfRows shows.
        const BandRows rows = EvenBandRows(area.y, area.height, bands, band);
        block.firstRow = rows.first;
        block.lastRow = rows.last;
        EXPECT_EQ(job(block), 0);
    }
    return destination;
}

uint16_t Sample16(const _qorImage* image, int32_t x, int32_t y)
{
    return *SampleAt<uint16_t>(image, 0, x, y);
}

// Looks up the mean of one bin by column, row and luma level through BinIndex.
int32_t MeanOf(const BilateralGrid& grid, int32_t column, int32_t row, int32_t level)
{
    return grid.Means()[grid.BinIndex(column, row, level)];
}

// A read-back sample is an 11-bit value times 32, so each one must be a multiple of 32 and at most
// 2047 x 32 = 65504.
void ExpectLscSamples(const _qorImage* image, const qorRect& area)
{
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            ASSERT_EQ(Sample16(image, x, y) % 32, 0) << x << "," << y;
            ASSERT_LE(Sample16(image, x, y), 65504);
        }
    }
}
} // namespace

TEST(PrepJoinedInterpolation, LumaOfBothDepths)
{
    // Both depths map to 0..255: full white is 255 from 8 or 16 bits. A blue of 1 alone gives 0,
    // so small values round down.
    EXPECT_EQ(GridLuma(uint8_t(255), uint8_t(255), uint8_t(255)), 255);
    EXPECT_EQ(GridLuma(uint16_t(65535), uint16_t(65535), uint16_t(65535)), 255);
    EXPECT_EQ(GridLuma(uint8_t(1), uint8_t(1), uint8_t(1)), 1);
    EXPECT_EQ(GridLuma(uint8_t(0), uint8_t(0), uint8_t(1)), 0);
}

TEST(PrepJoinedInterpolation, ConstantLumaGivesThirtyTwoTimesTheCommonMean)
{
    const BuiltGrid built(400, 300, [](int32_t, int32_t, int32_t) { return 100; });
    const int32_t level = GridLuma(uint8_t(100), uint8_t(100), uint8_t(100));
    const qorRect area = {0, 0, 400, 300};
    auto source8 = MakeImage(400, 300, qorColourRGB, 24, area);
    auto source16 = MakeImage(400, 300, qorColourRGB, 48, area);
    Fill<uint8_t>(source8.get(), area, 3, [](int32_t, int32_t, int32_t) { return uint8_t(100); });
    // 100 * 256 + 0x80 has the same top 11 bits as 8 x 100.
    Fill<uint16_t>(source16.get(), area, 3,
                   [](int32_t, int32_t, int32_t) { return uint16_t(100 * 256 + 0x80); });
    const auto from8 = ReadBack(built.grid, source8.get(), area, 1, JoinedInterpolation8);
    const auto from16 = ReadBack(built.grid, source16.get(), area, 1, JoinedInterpolation16);
    // The mean of cell 0,0 at level 100 is the value the test expects at all three positions of a
    // uniform image, from either depth.
    const int32_t expected = 32 * MeanOf(built.grid, 0, 0, level);
    for (const qorPoint at : {qorPoint{0, 0}, qorPoint{199, 150}, qorPoint{399, 299}})
    {
        EXPECT_EQ(Sample16(from8.get(), at.x, at.y), expected);
        EXPECT_EQ(Sample16(from16.get(), at.x, at.y), expected);
    }
    ExpectLscSamples(from8.get(), area);
}

TEST(PrepJoinedInterpolation, EdgesStaySharpAndBandsDoNotMatter)
{
    // Dark left, bright right: each side reads the means of its own level.
    const Colour twoRegions = [](int32_t, int32_t x, int32_t) { return x < 200 ? 20 : 220; };
    const BuiltGrid built(400, 300, twoRegions);
    // The area runs from column 150 to 250, across the edge at column 200, over 37 rows.
    const qorRect area = {150, 100, 101, 37};
    auto source = MakeImage(400, 300, qorColourRGB, 24, {0, 0, 400, 300});
    Fill<uint8_t>(source.get(), {0, 0, 400, 300}, 3,
                  [&](int32_t p, int32_t x, int32_t y) { return uint8_t(twoRegions(p, x, y)); });
    const auto whole = ReadBack(built.grid, source.get(), area, 1, JoinedInterpolation8);
    // Seven bands over 37 rows split the rows unevenly, and the result must still match the
    // single-band run sample for sample.
    const auto banded = ReadBack(built.grid, source.get(), area, 1, JoinedInterpolation8, 7);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        // The two pixels at the edge stay almost as far apart as the two regions 50 pixels away.
        const int32_t edgeStep = Sample16(whole.get(), 200, y) - Sample16(whole.get(), 199, y);
        const int32_t regionStep = Sample16(whole.get(), 250, y) - Sample16(whole.get(), 150, y);
        // For example, a region step of 6400 would need an edge step above 5760.
        EXPECT_GT(edgeStep, regionStep * 9 / 10) << y;
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            ASSERT_EQ(Sample16(whole.get(), x, y), Sample16(banded.get(), x, y));
        }
    }
    ExpectLscSamples(whole.get(), area);
}

TEST(PrepJoinedInterpolation, FactorTwoReadsTheGridAtDoubledPositions)
{
    const Colour gradient = [](int32_t p, int32_t x, int32_t y) { return (x * 3 + y * 2 + p * 17) % 256; };
    const BuiltGrid built(300, 200, gradient);
    const qorRect full = {0, 0, 300, 200};
    const qorRect half = {0, 0, 150, 100};
    auto fullSource = MakeImage(300, 200, qorColourRGB, 24, full);
    auto halfSource = MakeImage(150, 100, qorColourRGB, 24, half);
    Fill<uint8_t>(fullSource.get(), full, 3,
                  [&](int32_t p, int32_t x, int32_t y) { return uint8_t(gradient(p, x, y)); });
    Fill<uint8_t>(halfSource.get(), half, 3,
                  [&](int32_t p, int32_t x, int32_t y) { return uint8_t(gradient(p, 2 * x, 2 * y)); });
    const auto atFull = ReadBack(built.grid, fullSource.get(), full, 1, JoinedInterpolation8);
    const auto atHalf = ReadBack(built.grid, halfSource.get(), half, 2, JoinedInterpolation8);
    for (int32_t y = 0; y < 100; ++y)
    {
        for (int32_t x = 0; x < 150; ++x)
        {
            ASSERT_EQ(Sample16(atHalf.get(), x, y), Sample16(atFull.get(), 2 * x, 2 * y)) << x << "," << y;
        }
    }
}

TEST(PrepJoinedInterpolation, Sse2MemberGivesThePortableSamples)
{
    // Regions of different levels over a gradient, so that neighbouring cells hold different means;
    // areas inside the image, at its corners and beyond its right and bottom edges (positions
    // there read the edge cells), at factors 1 and 2, in one band and in several.
    const Colour busy = [](int32_t p, int32_t x, int32_t y)
    { return ((x / 37 + y / 23) % 3) * 70 + (x * 3 + y * 2 + p * 17) % 60; };
    const BuiltGrid built(420, 310, busy);
    struct AreaCase
    {
        qorRect area;
        int32_t factor;
        int32_t bands;
    };
    const AreaCase cases[] = {{{0, 0, 420, 310}, 1, 1},   {{37, 51, 203, 97}, 1, 7},
                              {{400, 290, 20, 20}, 1, 3}, {{0, 0, 210, 155}, 2, 1},
                              {{150, 100, 60, 55}, 2, 4}, {{410, 300, 30, 25}, 1, 2},
                              {{3, 300, 417, 10}, 1, 10}, {{200, 0, 1, 310}, 1, 5}};
    for (const int32_t bytes : {1, 2})
    {
        // The source is larger than the 420 x 310 grid, so areas reaching past the grid's right
        // and bottom edges, up to 440 x 325, still have source pixels.
        auto source = MakeImage(440, 330, qorColourRGB, 24 * bytes, {0, 0, 440, 330});
        if (bytes == 1)
        {
            Fill<uint8_t>(source.get(), {0, 0, 440, 330}, 3,
                          [&](int32_t p, int32_t x, int32_t y) { return uint8_t(busy(p, x, y)); });
        }
        else
        {
            // Times 257 spreads 0..255 over the 16-bit range. Adding up to 199 varies the bits
            // below one 8-bit step. The largest value, 199 x 257 + 199 = 51342, still fits.
            Fill<uint16_t>(source.get(), {0, 0, 440, 330}, 3,
                           [&](int32_t p, int32_t x, int32_t y)
                           { return uint16_t(busy(p, x, y) * 257 + x % 200); });
        }
        const JoinedInterpolationJob portable = bytes == 1 ? JoinedInterpolation8 : JoinedInterpolation16;
        const JoinedInterpolationJob sse2 = bytes == 1 ? JoinedInterpolation8SSE2 : JoinedInterpolation16SSE2;
        for (const AreaCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, area " << c.area.x << "," << c.area.y
                                            << " factor " << c.factor << " bands " << c.bands);
            // The expected result is always the portable job in one band. The actual result is
            // SSE2 in the case's band count, so one comparison covers both kernel set and banding.
            const auto expected = ReadBack(built.grid, source.get(), c.area, c.factor, portable);
            const auto actual = ReadBack(built.grid, source.get(), c.area, c.factor, sse2, c.bands);
            for (int32_t y = c.area.y; y < c.area.y + c.area.height; ++y)
            {
                for (int32_t x = c.area.x; x < c.area.x + c.area.width; ++x)
                {
                    ASSERT_EQ(Sample16(actual.get(), x, y), Sample16(expected.get(), x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST(PrepBands, SplitsOfRows)
{
    struct SplitCase
    {
        int32_t top, height, bands;
        BandSplit split;
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    // For 10 rows in 4 bands, remainder-last gives 2, 2, 2 and 4 rows, and even gives 2, 3, 2 and
    // 3. For 3 rows in 4 bands, remainder-last leaves three bands empty, and even leaves only the
    // first empty.
    const SplitCase cases[] = {
        {100, 10, 4, RemainderLastBandRows, {{100, 101}, {102, 103}, {104, 105}, {106, 109}}},
        {100, 10, 4, EvenBandRows, {{100, 101}, {102, 104}, {105, 106}, {107, 109}}},
        {0, 3, 4, RemainderLastBandRows, {{0, -1}, {0, -1}, {0, -1}, {0, 2}}},
        {0, 3, 4, EvenBandRows, {{0, -1}, {0, 0}, {1, 1}, {2, 2}}},
        {7, 5, 1, RemainderLastBandRows, {{7, 11}}},
        {7, 5, 1, EvenBandRows, {{7, 11}}},
    };
    for (const SplitCase& c : cases)
    {
        for (int32_t band = 0; band < c.bands; ++band)
        {
            const BandRows rows = c.split(c.top, c.height, c.bands, band);
            EXPECT_EQ(rows.first, c.expected[band].first) << c.height << "/" << c.bands << " band " << band;
            EXPECT_EQ(rows.last, c.expected[band].second) << c.height << "/" << c.bands << " band " << band;
        }
    }
}

// The result is the blur cut down to a multiple of 32 and held within 70 steps (2240) above and 40
// steps (1280) below the read-back. For example, 33000 becomes 1031 x 32 = 32992. A read-back of 0
// caps a full blur at 2240, and 65535 cuts down to 65504.
TEST(PrepLsc, CombineHoldsTheBlurNearTheReadBack)
{
    const struct
    {
        uint16_t readBack, blurred, expected;
    } cases[] = {
        {32000, 33000, 32992}, // within the steps: the blur in steps of 32
        {32000, 40000, 34240}, // 70 steps up at most
        {32000, 20000, 30720}, // 40 steps down at most
        {31, 0, 0},
        {0, 65535, 70 * 32},
        {65504, 65535, 65504},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CombineLscSample(c.readBack, c.blurred), c.expected) << c.readBack << " " << c.blurred;
    }
}
