/*
 * Tests GetLSCTile through a fixture that builds a bilateral grid from a full-resolution image
 * with two regions and then asks for LSC tiles of a source sampled at a given factor.
 * LscFixture::Get derives the nested areas from the call area, puts the call struct together, and
 * hands GetLSCTile the fixture's proxy, pool, grid, cache and kept images. The tests cover several
 * things: how many host images are created and how many cache entries are held, agreement between
 * kernel sets, and the rule the output follows (read-back, blur, combine). They also cover the
 * cache limit for large areas and the null result when the grid has not been built.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/BilateralGrid.h"
#include "engine/HostProxy.h"
#include "engine/prep/LscCombine.h"
#include "engine/prep/LscTile.h"
#include "engine/tests/PrepAreas.h"
#include "engine/tests/PrepTestImages.h"
#include "engine/tests/support/TestHost.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"

using namespace preptest;

namespace
{
// Full-resolution sample of plane p: a base of 40 left of column 150 and 200 from there on, plus a
// texture term below 31, so every value fits a byte. For p=0, x=10, y=2: 40 + (50 + 6) % 31 = 65.
int32_t Colour(int32_t p, int32_t x, int32_t y)
{
    return (x < 150 ? 40 : 200) + (x * 5 + y * 3 + p * 11) % 31;
}

// A filter's LSC state: its grid, built from a full-resolution image, its cache and pool.
struct LscFixture
{
    // Members initialise in declaration order, so host exists before proxy records through it, and
    // proxy exists before the cache takes its address.
    explicit LscFixture(int32_t width = 300, int32_t height = 200) : proxy(host.Record()), cache(&proxy)
    {
        const qorRect whole = {0, 0, width, height};
        auto image = MakeImage(width, height, qorColourRGB, 24, whole);
        Fill<uint8_t>(image.get(), whole, 3,
                      [](int32_t p, int32_t x, int32_t y) { return uint8_t(Colour(p, x, y)); });
        // The grid is prepared for the full size, fed the whole image and then built;
        // NothingIsBuiltBeforeTheGrid calls Reset afterwards to get the unbuilt state.
        grid.Prepare(width, height);
        grid.Accumulate(image.get(), &whole);
        grid.Build();
    }

    // The source of a call at the given factor: every factor-th pixel of the full image.
    static ImagePtr Source(int32_t width, int32_t height, int32_t factor)
    {
        const qorRect whole = {0, 0, width, height};
        auto source = MakeImage(width, height, qorColourRGB, 24, whole);
        // Source pixel (x, y) takes Colour at (factor·x, factor·y), so a factor-2 source of
        // 150x100 matches every second pixel of the 300x200 grid image.
        Fill<uint8_t>(source.get(), whole, 3,
                      [&](int32_t p, int32_t x, int32_t y)
                      { return uint8_t(Colour(p, factor * x, factor * y)); });
        return source;
    }

    _qorImage* Get(const _qorImage* source, const qorRect& area, int32_t factor, int32_t kernelSet,
                   qorRect* r0Out = nullptr)
    {
        const double scale = 1.0 / factor;
        // The margin between the nested areas is 16 at factors up to four and 0 above; the rule
        // test rebuilds NestedAreas with the same choice so that its r0 and r1 match.
        const int32_t margin = factor <= 4 ? 16 : 0;
        const NestedAreas areas(area, margin, source->width, source->height);
        // r0Out lets a test loop over exactly the area the tile must cover.
        if (r0Out != nullptr)
        {
            *r0Out = areas.r0;
        }
        // The call struct holds a non-const image pointer, hence the cast; scale is 1/factor, so
        // factor 4 gives 0.25.
        RIR_CALL_FILTER call = {const_cast<_qorImage*>(source), nullptr, area, scale, 2, 0, factor};
        const LscResources resources = {{&proxy, &pool, 4}, &grid, &cache, &lscScratch, &lscKept};
        // Kernels are taken for 1-byte samples because every source here is 24-bit RGB.
        return GetLSCTile(resources, &call, &areas.r0, &areas.r1, LscKernelsFor(kernelSet, 1));
    }

    enginetest::TestHost host;
    rirHostProxy proxy;
    qor::thread::ThreadPool pool{3};
    BilateralGrid grid;
    LscTileCache cache;
    // The read-back and its blur go on these two kept images and lscKept, not on host images,
    // which the first test checks by counting created images.
    std::array<KeptImage, 2> lscScratch;
    KeptImage lscKept;
};

uint16_t Sample16(const _qorImage* image, int32_t x, int32_t y)
{
    // LSC images are read as plane 0 at 16 bits per sample.
    return *SampleAt<uint16_t>(image, 0, x, y);
}
} // namespace

TEST(PrepLscTile, BuiltOnceThenServedFromTheCache)
{
    LscFixture filter;
    const auto source = LscFixture::Source(300, 200, 1);
    const qorRect area = {112, 64, 80, 48};
    qorRect r0{};
    const int32_t createdBefore = enginetest::TestHost::CreatedImages();
    // The first call must create exactly one host image, the LSC tile, and add one cache entry.
    _qorImage* lsc = filter.Get(source.get(), area, 1, qorKernelSetSse2, &r0);
    ASSERT_NE(lsc, nullptr);
    // The read-back and its blur lie on kept memory; only the LSC image is the host's, and the cache's.
    EXPECT_EQ(enginetest::TestHost::CreatedImages(), createdBefore + 1);
    EXPECT_EQ(filter.cache.Size(), 1);
    for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
    {
        for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
        {
            // Every sample over r0 lies in steps of 32 and at most 65504, which is 2047 x 32, the
            // last such step below 65536.
            ASSERT_EQ(Sample16(lsc, x, y) % 32, 0);
            ASSERT_LE(Sample16(lsc, x, y), 65504);
        }
    }

    // The same area again returns the same pointer, with no new image and no new entry.
    EXPECT_EQ(filter.Get(source.get(), area, 1, qorKernelSetSse2), lsc);
    EXPECT_EQ(enginetest::TestHost::CreatedImages(), createdBefore + 1);
    EXPECT_EQ(filter.cache.Size(), 1);
}

TEST(PrepLscTile, KernelSetsDifferOnlyByTheirBlurRounding)
{
    const auto source = LscFixture::Source(300, 200, 1);
    const qorRect area = {100, 40, 90, 70};
    // Three separate fixtures, so that no tile is served from another kernel set's cache.
    LscFixture portable, sse, sse2;
    qorRect r0{};
    const _qorImage* portableLsc = portable.Get(source.get(), area, 1, qorKernelSetPortable, &r0);
    const _qorImage* sseLsc = sse.Get(source.get(), area, 1, qorKernelSetSse);
    const _qorImage* sse2Lsc = sse2.Get(source.get(), area, 1, qorKernelSetSse2);
    for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
    {
        for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
        {
            ASSERT_EQ(Sample16(sseLsc, x, y), Sample16(sse2Lsc, x, y));
            // One unit of the blur can move the result by one step of 32.
            ASSERT_LE(std::abs(Sample16(sseLsc, x, y) - Sample16(portableLsc, x, y)), 32);
        }
    }
}

TEST(PrepLscTile, AtAQuarterScaleTheBlurIsACopyOfTheReadBack)
{
    // Radius 0: the LSC image is the grid read-back itself, already in steps of 32.
    LscFixture filter;
    const auto source = LscFixture::Source(75, 50, 4);
    const qorRect area = {20, 10, 30, 25};
    qorRect r0{};
    // At factor 4 sigma is 0.25 x 1.3 = 0.325 and the radius is int(3 x 0.325) = int(0.975) = 0,
    // hence a blur that copies.
    const _qorImage* lsc = filter.Get(source.get(), area, 4, qorKernelSetPortable, &r0);
    ASSERT_NE(lsc, nullptr);

    auto readBack = MakeImage(75, 50, qorColourGray, 16, r0);
    // The reference read-back is computed directly over r0, for its rows r0.y to r0.y + r0.height
    // - 1, with the fixture's own grid.
    const LSC_joined_interpolation_param block = JoinedInterpolationBlock(
        filter.grid, source.get(), readBack.get(), &r0, 4, r0.y, r0.y + r0.height - 1);
    JoinedInterpolation8(block);
    for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
    {
        for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
        {
            ASSERT_EQ(Sample16(lsc, x, y), Sample16(readBack.get(), x, y)) << x << "," << y;
        }
    }
}

TEST(PrepLscTile, TheBlurHasSigmaOfOnePointThreeTimesTheScale)
{
    // The LSC image against its rule stated with the portable steps: the read-back over r1, its
    // blur with sigma = scale x 1.3 (single precision) and the derived radius, the combine over r0.
    struct Case
    {
        int32_t factor;
        qorRect area;
    };
    // Radii traced through 3·sigma: factor 1 gives sigma 1.3 and radius 3, factor 2 gives 0.65 and
    // radius 1, and factor 3 gives about 0.433 and radius 1.
    const Case cases[] = {{1, {100, 40, 90, 70}}, {2, {30, 20, 60, 40}}, {3, {20, 10, 40, 30}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        LscFixture filter;
        // Source sizes are 300x200, 150x100 and 100x66, since 200 / 3 truncates.
        const int32_t width = 300 / c.factor, height = 200 / c.factor;
        const auto source = LscFixture::Source(width, height, c.factor);
        qorRect r0{};
        const _qorImage* lsc = filter.Get(source.get(), c.area, c.factor, qorKernelSetPortable, &r0);
        ASSERT_NE(lsc, nullptr);

        const NestedAreas areas(c.area, c.factor <= 4 ? 16 : 0, width, height);
        auto readBack = MakeImage(width, height, qorColourGray, 16, areas.r1);
        auto blurred = MakeImage(width, height, qorColourGray, 16, areas.r1);
        // The read-back covers all of r1, so that the blur can draw on the margin around r0.
        JoinedInterpolation8(JoinedInterpolationBlock(filter.grid, source.get(), readBack.get(), &areas.r1,
                                                      c.factor, areas.r1.y,
                                                      areas.r1.y + areas.r1.height - 1));
        // 1.3f is widened to double, multiplied by 1/factor and narrowed to float, which gives
        // sigma in single precision as the rule states.
        const float sigma = static_cast<float>(1.0 / c.factor * double(1.3f));
        Gaussian16AnsiC(readBack.get(), blurred.get(), &areas.r0, sigma, static_cast<int32_t>(3 * sigma));
        for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
        {
            for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
            {
                // Each LSC sample must equal the combine of the read-back and blurred samples at
                // the same pixel.
                ASSERT_EQ(Sample16(lsc, x, y),
                          CombineLscSample(Sample16(readBack.get(), x, y), Sample16(blurred.get(), x, y)))
                    << x << "," << y;
            }
        }
    }
}

TEST(PrepLscTile, LargeAreasLimitTheCacheExceptAtFactorEight)
{
    {
        LscFixture filter(640, 2000);
        const auto source = LscFixture::Source(320, 1000, 2);
        // 300 x 1000 = 300,000 pixels leaves the capacity at 40.
        filter.Get(source.get(), {0, 0, 300, 1000}, 2, qorKernelSetSse2);
        EXPECT_EQ(filter.cache.Capacity(), 40) << "300,000 pixels is not large";
        // One more column, 301,000 pixels, cuts the capacity to 1 and Keep to 0 while the one
        // entry stays.
        filter.Get(source.get(), {0, 0, 301, 1000}, 2, qorKernelSetSse2);
        EXPECT_EQ(filter.cache.Capacity(), 1);
        EXPECT_EQ(filter.cache.Keep(), 0);
        EXPECT_EQ(filter.cache.Size(), 1);
    }
    {
        LscFixture filter;
        const auto source = LscFixture::Source(320, 1000, 8);
        // The same 301,000-pixel area at factor 8 leaves the capacity at 40.
        filter.Get(source.get(), {0, 0, 301, 1000}, 8, qorKernelSetSse2);
        EXPECT_EQ(filter.cache.Capacity(), 40);
    }
}

TEST(PrepLscTile, NothingIsBuiltBeforeTheGrid)
{
    LscFixture filter;
    // Resetting the grid makes GetLSCTile return null without creating an image or a cache entry.
    filter.grid.Reset();
    const auto source = LscFixture::Source(300, 200, 1);
    const int32_t createdBefore = enginetest::TestHost::CreatedImages();
    EXPECT_EQ(filter.Get(source.get(), {10, 10, 20, 20}, 1, qorKernelSetSse2), nullptr);
    EXPECT_EQ(enginetest::TestHost::CreatedImages(), createdBefore);
    EXPECT_EQ(filter.cache.Size(), 0);
}
