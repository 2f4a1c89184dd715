/*
 * Tests three conversion sets, portable, SSE and SSE2, each pairing an 8-bit and a 16-bit input
 * conversion with one output conversion. Convert runs the input step, chosen by sample size, into
 * a three-plane float image locked for writing as whole rows. It then runs the output step from
 * that image into a second one over the same area, which yields Y, Cb, Cr and O1, O2, O3. The
 * tests check fixed example colours at both depths, exact agreement of SSE with SSE2 and near
 * agreement with portable, reads confined to tight rows, repeated edges for a short source block,
 * and a source split across two tiles.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "engine/prep/LockedPlanes.h"
#include "engine/prep/OpponentColour.h"
#include "engine/tests/PrepTestImages.h"

using namespace preptest;

namespace
{
struct ConversionSet
{
    const char* name;
    void (*in8)(const _qorImage*, const RowRing&, const qorRect*);
    void (*in16)(const _qorImage*, const RowRing&, const qorRect*);
    void (*out)(const _qorImage*, _qorImage*, const qorRect*);
};

// The order is relied on: index 0 is portable, 1 SSE and 2 SSE2 in
// SseAndSse2AgreeExactlyAndPortableWithinRounding.
const ConversionSet kSets[] = {
    {"portable", ConvertIn8AnsiC, ConvertIn16AnsiC, ConvertOutAnsiC},
    {"SSE", ConvertIn8SSE, ConvertIn16SSE, ConvertOutSSE},
    {"SSE2", ConvertIn8SSE2, ConvertIn16SSE2, ConvertOutSSE2},
};

using Triple = std::array<float, 3>;

// Reads planes 0, 1 and 2 of a 96-bit image as floats at one pixel.
Triple FloatPixel(const _qorImage* image, int32_t x, int32_t y)
{
    return {*SampleAt<float>(image, 0, x, y), *SampleAt<float>(image, 1, x, y),
            *SampleAt<float>(image, 2, x, y)};
}

struct Converted
{
    ImagePtr luma;     // Y, Cb, Cr
    ImagePtr opponent; // O1, O2, O3
};

template <typename Sample>
Converted Convert(const ConversionSet& set, const _qorImage* source, const qorRect& area)
{
    // Both images are 96 bits, three float planes, and cover only the given area.
    Converted result{MakeImage(source->width, source->height, qorColourRGB, 96, area),
                     MakeImage(source->width, source->height, qorColourRGB, 96, area)};
    {
        // The inner block ends the write lock object before set.out reads result.luma.
        const LockedPlanes<float> luma(result.luma.get(), area, qorLockWrite);
        (sizeof(Sample) == 1 ? set.in8 : set.in16)(source, WholeRows(luma.Planes()), &area);
    }
    // The output step reads the luma image and writes the opponent image over the same area.
    set.out(result.luma.get(), result.opponent.get(), &area);
    return result;
}

struct ColourCase
{
    std::array<int32_t, 3> rgb8;
    // The 16-bit source for a case uses rgb8 x 257.
    Triple luma;     // Y, Cb, Cr; NAN where the example gives no value
    Triple opponent; // O1, O2, O3
};

// ExpectNear skips any plane whose expected value is NaN.
constexpr float kNone = NAN;

// Y of a grey v is about 1.021 x 257v: 255 gives 65535 x 1.021 ≈ 66911.2, and 128 gives 32896 x
// 1.021 ≈ 33586.8. Black and white have zero Cb, Cr, O2 and O3.
const ColourCase kExamples[] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{255, 255, 255}, {66911.23f, 0, 0}, {98299.30f, 0, 0}},
    {{128, 128, 128}, {33586.82f, 0, 0}, {49342.39f, kNone, kNone}},
    {{255, 0, 0}, {19594.96f, -11075.41f, 32767.5f}, {32767.27f, -131072.2f, -0.85f}},
    {{0, 255, 0}, {kNone, kNone, kNone}, {32764.09f, 131073.79f, 65537.08f}},
    {{0, 0, 255}, {kNone, kNone, kNone}, {32767.93f, -1.58f, -65536.23f}},
    // An 8-bit 1 counts as 257, not 256.
    {{1, 1, 1}, {257.0f * 1.021f, kNone, kNone}, {kNone, kNone, kNone}},
};

void ExpectNear(const Triple& actual, const Triple& expected, const char* what)
{
    for (int p = 0; p < 3; ++p)
    {
        if (!std::isnan(expected[p]))
        {
            // The absolute tolerance is 0.02 per plane, whatever the size of the value.
            EXPECT_NEAR(actual[p], expected[p], 0.02) << what << " plane " << p;
        }
    }
}
} // namespace

TEST(PrepOpponentColour, ExampleColoursInEveryMemberAndDepth)
{
    // One row with one example per column, so column x of every result holds case x.
    const int32_t width = int32_t(std::size(kExamples));
    const qorRect area = {0, 0, width, 1};
    auto source8 = MakeImage(width, 1, qorColourRGB, 24, area);
    auto source16 = MakeImage(width, 1, qorColourRGB, 48, area);
    Fill<uint8_t>(source8.get(), area, 3, [](int32_t p, int32_t x, int32_t) { return kExamples[x].rgb8[p]; });
    // Each 8-bit value v becomes v x 257, for example 255 becomes 65535, which is the same colour
    // in 16 bits.
    Fill<uint16_t>(source16.get(), area, 3,
                   [](int32_t p, int32_t x, int32_t) { return kExamples[x].rgb8[p] * 257; });

    for (const ConversionSet& set : kSets)
    {
        SCOPED_TRACE(set.name);
        const Converted from8 = Convert<uint8_t>(set, source8.get(), area);
        const Converted from16 = Convert<uint16_t>(set, source16.get(), area);
        for (int32_t x = 0; x < width; ++x)
        {
            SCOPED_TRACE(x);
            ExpectNear(FloatPixel(from8.luma.get(), x, 0), kExamples[x].luma, "luma");
            ExpectNear(FloatPixel(from8.opponent.get(), x, 0), kExamples[x].opponent, "opponent");
            // v * 257 in 16 bits is the same colour as v in 8 bits.
            EXPECT_EQ(FloatPixel(from16.opponent.get(), x, 0), FloatPixel(from8.opponent.get(), x, 0));
        }
    }
}

TEST(PrepOpponentColour, SseAndSse2AgreeExactlyAndPortableWithinRounding)
{
    // An area at an offset and 37 columns wide, which is not a multiple of four.
    const qorRect area = {3, 2, 37, 5};
    auto source = MakeImage(48, 9, qorColourRGB, 48, {0, 0, 48, 9});
    // A fixed seed keeps the random source the same on every run.
    std::mt19937 random(7);
    Fill<uint16_t>(source.get(), {0, 0, 48, 9}, 3,
                   [&](int32_t, int32_t, int32_t) { return random() & 0xffff; });

    const Converted portable = Convert<uint16_t>(kSets[0], source.get(), area);
    const Converted sse = Convert<uint16_t>(kSets[1], source.get(), area);
    const Converted sse2 = Convert<uint16_t>(kSets[2], source.get(), area);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            // Luma and opponent must be bitwise equal between SSE and SSE2; only the opponent
            // planes are compared against portable.
            EXPECT_EQ(FloatPixel(sse.luma.get(), x, y), FloatPixel(sse2.luma.get(), x, y));
            EXPECT_EQ(FloatPixel(sse.opponent.get(), x, y), FloatPixel(sse2.opponent.get(), x, y));
            const Triple expected = FloatPixel(portable.opponent.get(), x, y);
            const Triple actual = FloatPixel(sse.opponent.get(), x, y);
            for (int p = 0; p < 3; ++p)
            {
                // Single against double sums of three products: a few units in the last place.
                EXPECT_NEAR(actual[p], expected[p], 0.03) << x << "," << y;
            }
        }
    }
}

// A source over caller memory ends right after its last sample: rows whose width is not a multiple
// of four, and areas of one pixel at odd columns, are converted without reading past them.
TEST(PrepOpponentColour, SourceOverCallerMemoryIsNotReadPastItsRows)
{
    // None of these widths is a multiple of four.
    for (const int32_t width : {1, 5, 7})
    {
        TightImage<uint8_t> tight8(width, 2);
        TightImage<uint16_t> tight16(width, 2);
        const qorRect whole = {0, 0, width, 2};
        Fill<uint8_t>(tight8.Get(), whole, 3,
                      [](int32_t p, int32_t x, int32_t y) { return 40 * p + 9 * x + y; });
        Fill<uint16_t>(tight16.Get(), whole, 3,
                       [](int32_t p, int32_t x, int32_t y) { return 257 * (40 * p + 9 * x + y); });
        for (const ConversionSet& set : kSets)
        {
            SCOPED_TRACE(set.name);
            // The whole image, and a single pixel at the last column of the last row, which is the
            // final sample of the memory.
            const qorRect areas[] = {whole, {width - 1, 1, 1, 1}};
            for (const qorRect& area : areas)
            {
                const Converted from8 = Convert<uint8_t>(set, tight8.Get(), area);
                const Converted from16 = Convert<uint16_t>(set, tight16.Get(), area);
                for (int32_t x = area.x; x < area.x + area.width; ++x)
                {
                    // The 16-bit samples are the 8-bit ones times 257, so the opponent results of
                    // both depths must match exactly.
                    EXPECT_EQ(FloatPixel(from8.opponent.get(), x, area.y),
                              FloatPixel(from16.opponent.get(), x, area.y));
                }
            }
        }
    }
}

// A source block short of the area repeats its edge pixels, as the pixel cursor does, instead of
// reading black beyond them.
TEST(PrepOpponentColour, SourceBlockShortOfTheAreaRepeatsItsEdges)
{
    constexpr int32_t width = 12, height = 8;
    const qorRect whole = {0, 0, width, height};
    const auto value = [](int32_t p, int32_t x, int32_t y) { return uint8_t(40 + 30 * p + 17 * x + 5 * y); };
    // A block spanning the full width but only the top five rows, one inside the image reaching
    // its bottom, and a small interior one.
    const qorRect blocks[] = {{0, 0, width, 5}, {2, 1, 8, 7}, {3, 2, 4, 3}};
    for (const qorRect& block : blocks)
    {
        SCOPED_TRACE(testing::Message()
                     << block.x << "," << block.y << " " << block.width << "x" << block.height);
        // The short source holds data only over its block, while the conversion runs over the
        // whole image.
        auto shortSource = MakeImage(width, height, qorColourRGB, 24, block);
        Fill<uint8_t>(shortSource.get(), block, 3, value);
        // The same block with its edges repeated over the whole image.
        auto repeated = MakeImage(width, height, qorColourRGB, 24, whole);
        Fill<uint8_t>(repeated.get(), whole, 3,
                      [&](int32_t p, int32_t x, int32_t y)
                      {
                          // Clamping repeats the block's edge: for block {3, 2, 4, 3}, x = 0 reads
                          // column 3, x = 11 reads column 6 and y = 7 reads row 4.
                          return value(p, std::clamp(x, block.x, block.x + block.width - 1),
                                       std::clamp(y, block.y, block.y + block.height - 1));
                      });
        for (const ConversionSet& set : kSets)
        {
            SCOPED_TRACE(set.name);
            const Converted fromShort = Convert<uint8_t>(set, shortSource.get(), whole);
            const Converted fromRepeated = Convert<uint8_t>(set, repeated.get(), whole);
            for (int32_t y = 0; y < height; ++y)
            {
                for (int32_t x = 0; x < width; ++x)
                {
                    ASSERT_EQ(FloatPixel(fromShort.opponent.get(), x, y),
                              FloatPixel(fromRepeated.opponent.get(), x, y))
                        << x << "," << y;
                }
            }
        }
    }
}

// A source whose two tiles split the area is read pixel by pixel, with the same result as from one
// tile.
TEST(PrepOpponentColour, SourceSplitAcrossTilesConvertsLikeOneTile)
{
    constexpr int32_t width = 12, height = 3, half = 6;
    const qorRect whole = {0, 0, width, height};
    const auto value = [](int32_t p, int32_t x, int32_t y) { return uint8_t(30 * p + 17 * x + 5 * y); };
    auto single = MakeImage(width, height, qorColourRGB, 24, whole);
    Fill<uint8_t>(single.get(), whole, 3, value);

    // Each tile holds 6 columns in rows of 16 bytes, so a plane is 48 bytes and a buffer is 144.
    const int32_t rowStride = 16;
    const int32_t planeStride = rowStride * height;
    // The static arrays give each tile its own 16-byte-aligned memory, which the tiled image is
    // created over.
    alignas(16) static uint8_t left[3 * planeStride], right[3 * planeStride];
    const qorRect tiles[2] = {{0, 0, half, height}, {half, 0, half, height}};
    const int32_t rowStrides[2] = {rowStride, rowStride};
    const int32_t planeStrides[2] = {planeStride, planeStride};
    void* const memory[2] = {left, right};
    const uint8_t external[2] = {1, 1};
    ImagePtr split(CreateTiledImage(2, width, height, qorColourRGB, 1, tiles, rowStrides, planeStrides,
                                    memory, external));
    Fill<uint8_t>(split.get(), whole, 3, value);

    // Columns 2 to 10 cross the boundary between the tiles at column 6.
    const qorRect area = {2, 0, 9, height};
    for (const ConversionSet& set : kSets)
    {
        SCOPED_TRACE(set.name);
        const Converted fromSingle = Convert<uint8_t>(set, single.get(), area);
        const Converted fromSplit = Convert<uint8_t>(set, split.get(), area);
        for (int32_t y = 0; y < height; ++y)
        {
            for (int32_t x = area.x; x < area.x + area.width; ++x)
            {
                EXPECT_EQ(FloatPixel(fromSplit.opponent.get(), x, y),
                          FloatPixel(fromSingle.opponent.get(), x, y));
            }
        }
    }
}
