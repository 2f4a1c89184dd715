/*
 * Checks the stochastic smoothing pass members against plain scalar versions of their rules.
 * PassImages fills a source image over its area from a function of position. It then runs a member
 * over the destination rows in one or more bands and reads the samples back. The reference
 * functions recompute each destination pixel from the same source and from the offsets
 * DrawSmoothingOffsets gives for the pass. Further tests pin those offsets and compare the two
 * members where every tap lands inside the source. They also bound outputs by their centre and
 * taps, and check that splitting into bands does not change the result.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prep/LockedPlanes.h"
#include "engine/prep/SmoothingOffsets.h"
#include "engine/prep/StochasticSmoothing.h"
#include "engine/tests/PrepTestImages.h"

using namespace preptest;

namespace
{
// Pairs a pass member with the label SCOPED_TRACE prints when one of its checks fails.
struct SmoothingMember
{
    const char* name;
    SmoothPassJob job;
};

// The SSE set smooths with the portable member.
const SmoothingMember kMembers[] = {
    {"portable and SSE", SmoothPassAnsiC},
    {"SSE2", SmoothPassSSE2},
};

using Pixel = std::array<float, 3>;
using PixelFunction = std::function<float(int32_t plane, int32_t x, int32_t y)>;

// A pass's images: the source over its area, the destination over its own, in an image of
// width x height.
struct PassImages
{
    // The two images share one size. Only the source is filled, with three planes per pixel taken
    // from value(plane, x, y), so destination samples are whatever the member writes.
    PassImages(int32_t width, int32_t height, const qorRect& source, const qorRect& destination,
               const PixelFunction& value)
        : sourceArea(source), destinationArea(destination),
          sourceImage(MakeImage(width, height, qorColourRGB, 96, source)),
          destinationImage(MakeImage(width, height, qorColourRGB, 96, destination))
    {
        Fill<float>(sourceImage.get(), source, 3, value);
    }

    // Runs the member over the destination's rows in the given number of bands (split as the
    // scheduler's remainder-last split does).
    void Run(SmoothPassJob job, int32_t pass, int32_t bands = 1)
    {
        const LockedPlanes<float> in(sourceImage.get(), sourceArea, qorLockRead);
        const LockedPlanes<float> out(destinationImage.get(), destinationArea, qorLockWrite);
        // ASSERT_TRUE only returns from Run, so a failed lock leaves the destination unwritten and
        // the later comparisons fail instead.
        ASSERT_TRUE(in.Valid() && out.Valid());
        // Each band but the last gets height / bands rows, and the last takes the remainder: 29
        // rows in 8 bands give seven bands of 3 rows and a last band of 8.
        const int32_t step = destinationArea.height / bands;
        for (int32_t band = 0; band < bands; ++band)
        {
            const int32_t first = destinationArea.y + band * step;
            const int32_t last =
                band == bands - 1 ? destinationArea.y + destinationArea.height - 1 : first + step - 1;
            // The member gets the whole planes and both areas and writes rows first to last
            // inclusive. The pass number is the one the reference offsets are drawn for.
            job(WholeRows(in.Planes()), &sourceArea, WholeRows(out.Planes()), &destinationArea, pass, first,
                last);
        }
    }

    Pixel Source(int32_t x, int32_t y) const { return Read(sourceImage.get(), x, y); }
    Pixel Result(int32_t x, int32_t y) const { return Read(destinationImage.get(), x, y); }

    // Reads the three float planes at (x, y). SampleAt returns null where no tile holds the
    // position, so callers stay inside the filled area.
    static Pixel Read(const _qorImage* image, int32_t x, int32_t y)
    {
        return {*SampleAt<float>(image, 0, x, y), *SampleAt<float>(image, 1, x, y),
                *SampleAt<float>(image, 2, x, y)};
    }

    template <typename Check> void ForEachDestinationPixel(Check check) const
    {
        for (int32_t y = destinationArea.y; y < destinationArea.y + destinationArea.height; ++y)
        {
            for (int32_t x = destinationArea.x; x < destinationArea.x + destinationArea.width; ++x)
            {
                check(x, y);
            }
        }
    }

    // Half-open test: the last column inside is sourceArea.x + width - 1, and the last row is
    // sourceArea.y + height - 1.
    bool InSource(int32_t x, int32_t y) const
    {
        return x >= sourceArea.x && x < sourceArea.x + sourceArea.width && y >= sourceArea.y &&
               y < sourceArea.y + sourceArea.height;
    }

    qorRect sourceArea;
    qorRect destinationArea;
    ImagePtr sourceImage;
    ImagePtr destinationImage;
};

// Plain scalar statements of the two rules, pixel by pixel.
Pixel ReferenceExtended(const PassImages& images, const SmoothingOffsets& offsets, int32_t x, int32_t y)
{
    // Portable rule in double: the centre plus every tap whose position lies inside the source
    // area, averaged over that count. Taps outside are skipped, so near a border the divisor
    // shrinks.
    const Pixel c = images.Source(x, y);
    Pixel sum = c;
    int counted = 1;
    for (const SmoothingOffset& offset : offsets)
    {
        // Offsets are subtracted, so a tap with offset (dx, dy) reads the pixel at (x - dx, y -
        // dy).
        if (!images.InSource(x - offset.dx, y - offset.dy))
        {
            continue;
        }
        const Pixel t = images.Source(x - offset.dx, y - offset.dy);
        // d is the summed absolute difference over the three planes, times k. A distance above 1 /
        // k, about 7864, gives d > 1.
        const double d = (std::fabs(double(t[0]) - c[0]) + std::fabs(double(t[1]) - c[1]) +
                          std::fabs(double(t[2]) - c[2])) *
                         double(0.000127159f);
        ++counted;
        for (int p = 0; p < 3; ++p)
        {
            // A tap with d > 1 adds the centre, so it raises the divisor but pulls nothing.
            // Otherwise it adds t - (t - c) * d, which is t at d = 0 and c at d = 1; at d = 0.5 it
            // is the midpoint of t and c.
            sum[p] = d > 1.0 ? sum[p] + c[p] : float(double(sum[p]) + (t[p] - (double(t[p]) - c[p]) * d));
        }
    }
    for (float& value : sum)
    {
        // Multiplies by the reciprocal of the count in double and rounds to float once, at the
        // end.
        value = float(double(value) * (1.0 / counted));
    }
    return sum;
}

// SSE2 rule in float: a tap outside the source is replaced by the centre, so it adds c. The sum is
// always scaled by 1 / 17, however many taps fell outside.
Pixel ReferenceSse2(const PassImages& images, const SmoothingOffsets& offsets, int32_t x, int32_t y)
{
    const Pixel c = images.Source(x, y);
    Pixel sum = c;
    for (const SmoothingOffset& offset : offsets)
    {
        const bool inside = images.InSource(x - offset.dx, y - offset.dy);
        const Pixel t = inside ? images.Source(x - offset.dx, y - offset.dy) : c;
        const float d =
            ((std::fabs(t[0] - c[0]) + std::fabs(t[1] - c[1])) + std::fabs(t[2] - c[2])) * 0.000127159f;
        // u is forced to 1 both for outside taps and for distances beyond the threshold, so either
        // kind adds t - (t - c), the centre up to float rounding.
        const float u = inside && d <= 1.0f ? d : 1.0f;
        for (int p = 0; p < 3; ++p)
        {
            sum[p] = sum[p] + (t[p] - (t[p] - c[p]) * u);
        }
    }
    for (float& value : sum)
    {
        // The float product with 1 / 17 can round differently from the double arithmetic of the
        // portable rule, which is why each member has its own reference.
        value = value * (1.0f / 17.0f);
    }
    return sum;
}

// Deterministic noise from a seeded mt19937: each value is base plus amplitude times one of 0,
// 0.001, …, 0.999. Values are stored for three planes of 256 x 256, so positions must lie in [0,
// 256). The table sits behind a shared_ptr, so every copy of the returned function reads the same
// values. Two calls with the same seed give equal images.
PixelFunction Noise(uint32_t seed, float base, float amplitude)
{
    auto values = std::make_shared<std::vector<float>>();
    std::mt19937 random(seed);
    for (int i = 0; i < 3 * 256 * 256; ++i)
    {
        values->push_back(base + amplitude * float(random() % 1000) / 1000.0f);
    }
    // Plane-major index: plane 1 at (2, 3) is (1 * 256 + 3) * 256 + 2.
    return [values](int32_t p, int32_t x, int32_t y) { return (*values)[(p * 256 + y) * 256 + x]; };
}
} // namespace

// Pins the first sixteen offsets DrawSmoothingOffsets returns for passes 0, 1 and 2. A mismatch is
// reported as pass/index.
TEST(PrepSmoothing, OffsetsOfTheThreePasses)
{
    const int32_t expected[3][16][2] = {
        {{-7, 4},
         {27, -7},
         {-21, -4},
         {5, -28},
         {-14, 1},
         {10, 26},
         {16, 10},
         {15, 13},
         {11, -7},
         {7, 25},
         {6, 28},
         {-20, 27},
         {-28, 24},
         {-15, -23},
         {-6, 27},
         {2, 26}},
        {{-10, 28},
         {-3, -16},
         {-18, 2},
         {28, -8},
         {5, -7},
         {-13, -19},
         {-7, -6},
         {-11, -4},
         {-24, -21},
         {0, -16},
         {-16, -5},
         {7, 16},
         {18, 24},
         {-5, -26},
         {-24, -9},
         {22, -21}},
        {{-13, -11},
         {-26, 25},
         {-23, 8},
         {-7, 12},
         {16, -15},
         {20, -6},
         {20, 28},
         {20, -22},
         {-2, 15},
         {-7, -6},
         {25, 11},
         {-17, 13},
         {0, 23},
         {-3, 21},
         {15, 5},
         {-22, -18}},
    };
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        const SmoothingOffsets offsets = DrawSmoothingOffsets(pass);
        for (int32_t i = 0; i < 16; ++i)
        {
            EXPECT_EQ(offsets[i].dx, expected[pass][i][0]) << pass << "/" << i;
            EXPECT_EQ(offsets[i].dy, expected[pass][i][1]) << pass << "/" << i;
        }
    }
}

TEST(PrepSmoothing, EveryMemberMatchesItsRuleAlsoNearAClippedBorder)
{
    // The source area is clipped at the image's left and top edges; the destination starts at an
    // odd column and is not a multiple of four wide, so partial groups and unaligned rows occur.
    const qorRect source = {0, 0, 120, 100};
    // Taps reach up to 28 pixels, so columns near x = 10 and rows near y = 0 read past the
    // source's left and top edges, which exercises the rules for outside taps.
    const qorRect destination = {10, 0, 55, 68};
    for (const SmoothingMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        PassImages images(200, 150, source, destination, Noise(3, 20000.0f, 6000.0f));
        images.Run(member.job, 1);
        const SmoothingOffsets offsets = DrawSmoothingOffsets(1);
        // The SSE2 member is compared with its own rule and the portable member with the extended
        // rule, exactly and element by element.
        const bool sse2 = member.job == SmoothPassSSE2;
        images.ForEachDestinationPixel(
            [&](int32_t x, int32_t y)
            {
                const Pixel expected =
                    sse2 ? ReferenceSse2(images, offsets, x, y) : ReferenceExtended(images, offsets, x, y);
                // ASSERT_EQ only returns from this lambda, so ForEachDestinationPixel still visits
                // the remaining pixels after a mismatch.
                ASSERT_EQ(images.Result(x, y), expected) << x << "," << y;
            });
    }
}

TEST(PrepSmoothing, MembersAgreeUpToRoundingWhereAllTapsAreInside)
{
    const qorRect source = {40, 40, 100, 90};
    // Destination columns 72..107 and rows 72..97, with taps up to 28 away, read columns 44..135
    // and rows 44..125. These lie inside the source's 40..139 and 40..129, so both rules count
    // every tap and differ only in float versus double rounding.
    const qorRect destination = {72, 72, 36, 26};
    PassImages portable(200, 200, source, destination, Noise(5, 30000.0f, 9000.0f));
    // Same seed, so both images hold the same source.
    PassImages sse2(200, 200, source, destination, Noise(5, 30000.0f, 9000.0f));
    portable.Run(SmoothPassAnsiC, 2);
    sse2.Run(SmoothPassSSE2, 2);
    portable.ForEachDestinationPixel(
        [&](int32_t x, int32_t y)
        {
            for (int p = 0; p < 3; ++p)
            {
                // An absolute tolerance of 0.02 on values between 30000 and about 39000.
                EXPECT_NEAR(sse2.Result(x, y)[p], portable.Result(x, y)[p], 0.02f) << x << "," << y;
            }
        });
}

TEST(PrepSmoothing, OutputsLieWithinTheirCentreAndTaps)
{
    const qorRect source = {0, 0, 90, 80};
    const qorRect destination = {0, 0, 58, 48};
    for (const SmoothingMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        // Wide noise: many taps are beyond the threshold, many are blended.
        PassImages images(90, 80, source, destination, Noise(11, 0.0f, 12000.0f));
        images.Run(member.job, 0);
        const SmoothingOffsets offsets = DrawSmoothingOffsets(0);
        images.ForEachDestinationPixel(
            [&](int32_t x, int32_t y)
            {
                // low and high span the centre and every tap inside the source. Each contribution
                // is a blend of centre and tap or the centre alone, so the mean must fall within
                // that span.
                Pixel low = images.Source(x, y);
                Pixel high = low;
                for (const SmoothingOffset& offset : offsets)
                {
                    if (images.InSource(x - offset.dx, y - offset.dy))
                    {
                        const Pixel tap = images.Source(x - offset.dx, y - offset.dy);
                        for (int p = 0; p < 3; ++p)
                        {
                            low[p] = std::min(low[p], tap[p]);
                            high[p] = std::max(high[p], tap[p]);
                        }
                    }
                }
                for (int p = 0; p < 3; ++p)
                {
                    // A float mean of values in [low, high] may round a few units past them.
                    const float magnitude = std::max(std::fabs(low[p]), std::fabs(high[p]));
                    // Four float steps at the larger magnitude: near 12000 one step is 2^-10,
                    // about 0.001, so the slack is about 0.004.
                    const float slack = 4 * (std::nextafter(magnitude, INFINITY) - magnitude);
                    EXPECT_GE(images.Result(x, y)[p], low[p] - slack) << x << "," << y;
                    EXPECT_LE(images.Result(x, y)[p], high[p] + slack) << x << "," << y;
                }
            });
    }
}

TEST(PrepSmoothing, RegionsFartherApartThanTheThresholdDoNotMix)
{
    // 1000 against 9000 on plane 0: a distance of 8000, beyond 1 / k (about 7864). A uniform source
    // stays uniform as the left region does, and a pixel whose taps all fall outside a 1 x 1 source
    // area keeps its value.
    const auto twoRegions = [](int32_t p, int32_t x, int32_t)
    { return p == 0 ? (x < 60 ? 1000.0f : 9000.0f) : 0.0f; };
    for (const SmoothingMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        PassImages images(120, 100, {0, 0, 120, 100}, {0, 0, 120, 100}, twoRegions);
        // Across the boundary d is 8000 * k, just over 1, so the tap adds the centre. Within a
        // region d is 0 and the tap equals the centre, so every output must equal its source
        // exactly.
        images.Run(member.job, 2);
        images.ForEachDestinationPixel(
            [&](int32_t x, int32_t y)
            { ASSERT_EQ(images.Result(x, y), images.Source(x, y)) << x << "," << y; });

        // In a 1 x 1 area every tap is outside. The portable rule averages the centre alone, while
        // the SSE2 rule sums copies of the centre and scales by 1 / 17, hence EXPECT_FLOAT_EQ.
        PassImages single(10, 10, {4, 4, 1, 1}, {4, 4, 1, 1},
                          [](int32_t p, int32_t, int32_t) { return 1234.5f + p; });
        single.Run(member.job, 1);
        for (int p = 0; p < 3; ++p)
        {
            EXPECT_FLOAT_EQ(single.Result(4, 4)[p], 1234.5f + p);
        }
    }
}

TEST(PrepSmoothing, ResultDoesNotDependOnTheBands)
{
    const qorRect source = {0, 8, 100, 92};
    const qorRect destination = {8, 40, 60, 29};
    for (const SmoothingMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        PassImages one(100, 100, source, destination, Noise(21, 100.0f, 9000.0f));
        PassImages eight(100, 100, source, destination, Noise(21, 100.0f, 9000.0f));
        one.Run(member.job, 0, 1);
        // Eight bands over 29 rows leave a remainder band of 8 rows. The outputs must still match
        // the single-band run bit for bit.
        eight.Run(member.job, 0, 8);
        one.ForEachDestinationPixel([&](int32_t x, int32_t y)
                                    { ASSERT_EQ(one.Result(x, y), eight.Result(x, y)); });
    }
}
