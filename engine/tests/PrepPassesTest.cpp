/*
 * Tests the band scheduling and the preparation passes. RunInBands and PixelPassBandCount are
 * checked for row coverage, band counts for large areas, and waiting on tasks already added when
 * adding one fails. PrepRun calls RunBandPasses over the areas r3, r2, r1 and r0 nested with a
 * margin of 16 around a call area, writing a 96-bit destination over r0. Results must be bitwise
 * equal across band counts and to WholePlanePreparation, which runs the same kernels pass by pass
 * over whole planes. Further tests check that grey stays grey, and that a grey source fails
 * without touching the destination or leaving images alive.
 */
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/HostProxy.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/PrepPasses.h"
#include "engine/tests/PrepAreas.h"
#include "engine/tests/PrepTestImages.h"
#include "engine/tests/support/TestHost.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"

using namespace preptest;

namespace
{
// A pool that refuses its third task; it runs nothing and records what is awaited.
class RefusingPool : public qor::thread::IThreadPool
{
public:
    // Counts each added task; the third throws std::bad_alloc, and the rest return an empty task,
    // so no work ever runs.
    qor::util::SharedPtr<qor::thread::Task> addTask(const boost::function<void()>&,
                                                    qor::thread::Task::Priority, bool) override
    {
        if (++added == 3)
        {
            throw std::bad_alloc();
        }
        return {};
    }
    bool runTask(const qor::util::SharedPtr<qor::thread::Task>&) override { return false; }
    void cancelTask(const qor::util::SharedPtr<qor::thread::Task>&) override {}
    // Each wait succeeds at once and is counted, so a test can tell how many tasks were awaited.
    bool waitTask(const qor::util::SharedPtr<qor::thread::Task>&, double) override
    {
        ++awaited;
        return true;
    }
    void interruptTask(const qor::util::SharedPtr<qor::thread::Task>&) override {}

    int added = 0;
    int awaited = 0;
};

struct KernelCase
{
    const char* name;
    int32_t kernelSet;
    // 1 for 8-bit sources and 2 for 16-bit ones; it picks both the source depth and the kernels.
    int32_t sourceBytes;
};

// Each kernel set at both source depths, six cases.
const KernelCase kKernelCases[] = {
    {"portable 8", qorKernelSetPortable, 1}, {"portable 16", qorKernelSetPortable, 2},
    {"SSE 8", qorKernelSetSse, 1},           {"SSE 16", qorKernelSetSse, 2},
    {"SSE2 8", qorKernelSetSse2, 1},         {"SSE2 16", qorKernelSetSse2, 2},
};

constexpr int32_t kWidth = 260;
constexpr int32_t kHeight = 190;

ImagePtr MakeSource(int32_t bytes, int32_t width = kWidth, int32_t height = kHeight)
{
    const qorRect whole = {0, 0, width, height};
    // 24 x bytes gives 24-bit or 48-bit RGB.
    auto source = MakeImage(width, height, qorColourRGB, 24 * bytes, whole);
    const auto value = [](int32_t p, int32_t x, int32_t y)
    {
        // Two regions with texture, so that the smoothing both blends and keeps an edge.
        const int32_t base = x < 130 ? 60 : 190;
        // Left of column 130 the base is 60 and from there on 190, plus texture below 23; for
        // example p=0, x=1, y=1 gives 60 + 20 = 80.
        return base + (x * 7 + y * 13 + p * 29) % 23;
    };
    if (bytes == 1)
    {
        Fill<uint8_t>(source.get(), whole, 3,
                      [&](int32_t p, int32_t x, int32_t y) { return uint8_t(value(p, x, y)); });
    }
    else
    {
        Fill<uint16_t>(source.get(), whole, 3,
                       [&](int32_t p, int32_t x, int32_t y)
                       { return uint16_t(value(p, x, y) * 257 + y % 200); });
    }
    return source;
}

struct PrepRun
{
    PrepRun() : proxy(host.Record()) {}

    ImagePtr Run(const KernelCase& kernels, const _qorImage* source, const qorRect& callArea,
                 int32_t bandCount)
    {
        // The margin of 16 matches the NestedAreas the tests rebuild to find r0.
        const NestedAreas areas(callArea, 16, source->width, source->height);
        auto destination = MakeImage(source->width, source->height, qorColourRGB, 96, areas.r0);
        // Scale 1.0 and factor 1: the preparation runs at full resolution.
        RIR_CALL_FILTER call = {const_cast<_qorImage*>(source), nullptr, callArea, 1.0, 2, 0, 1};
        const PrepResources resources = {&proxy, &pool, bandCount};
        // Areas go from the widest, r3, to r0; the call must succeed.
        EXPECT_TRUE(RunBandPasses(resources, &call, destination.get(), &areas.r3, &areas.r2, &areas.r1,
                                  &areas.r0, PrepKernelsFor(kernels.kernelSet, kernels.sourceBytes)));
        return destination;
    }

    enginetest::TestHost host;
    rirHostProxy proxy;
    qor::thread::ThreadPool pool{4};
};
} // namespace

TEST(PrepBands, EveryRowRunsOnceInEitherSplit)
{
    qor::thread::ThreadPool pool(3);
    // Both splits are tried with no bands, one band, several, and more bands (40) than the 37
    // rows.
    for (const BandSplit split : {EvenBandRows, RemainderLastBandRows})
    {
        for (const int32_t bands : {0, 1, 4, 8, 40})
        {
            // Atomic counters, because bands run on pool threads and may touch the vector at once.
            std::vector<std::atomic<int>> runs(37);
            RunInBands(pool, 100, 37, split, bands,
                       [&](const BandRows& rows)
                       {
                           for (int32_t row = rows.first; row <= rows.last; ++row)
                           {
                               // Rows start at 100, hence the offset.
                               runs[row - 100]++;
                           }
                       });
            for (const auto& count : runs)
            {
                EXPECT_EQ(count.load(), 1) << bands;
            }
        }
    }
}

TEST(PrepBands, LargeAreasRunInUpToFourTimesTheBands)
{
    struct Case
    {
        int32_t bandCount;
        int64_t pixels;
        int32_t expected;
    };
    // For the second case, 4,000,000 / 65,536 ≈ 61.04 gives 61 bands; the third is held at 4 x 32
    // = 128.
    const Case cases[] = {
        {32, 1000 * 700, 32},   // a preview area keeps the pool's bands
        {32, 2000 * 2000, 61},  // bands of 65,536 pixels at least
        {32, 6000 * 4000, 128}, // at most four times as many
        {4, 6000 * 4000, 16},   // one worker
        {0, 0, 1},              // an empty area still runs one band
        {0, 6000 * 4000, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PixelPassBandCount(c.bandCount, c.pixels), c.expected) << c.bandCount << " " << c.pixels;
    }
}

TEST(PrepBands, BandsAlreadyAddedAreAwaitedWhenAddingFails)
{
    RefusingPool pool;
    // The exception thrown by the third addTask comes out of RunInBands.
    EXPECT_THROW(RunInBands(pool, 0, 100, EvenBandRows, 8, [](const BandRows&) {}), std::bad_alloc);
    EXPECT_EQ(pool.added, 3);
    // Both tasks added before the failure are awaited.
    EXPECT_EQ(pool.awaited, 2);
}

TEST(PrepPasses, PreparationImageDoesNotDependOnTheBands)
{
    // One call inside the image and one clipped at its top-left corner, whose left edge is not a
    // multiple of four from the preparation areas'.
    const qorRect callAreas[] = {{96, 64, 70, 41}, {6, 0, 57, 30}};
    for (const KernelCase& kernels : kKernelCases)
    {
        SCOPED_TRACE(kernels.name);
        const auto source = MakeSource(kernels.sourceBytes);
        for (const qorRect& callArea : callAreas)
        {
            PrepRun run;
            // The count after three runs must equal the count before them.
            const int32_t liveBefore = enginetest::TestHost::LiveImages();
            const auto oneBand = run.Run(kernels, source.get(), callArea, 1);
            const auto eightBands = run.Run(kernels, source.get(), callArea, 8);
            const auto threeBands = run.Run(kernels, source.get(), callArea, 3);
            // Nothing the passes make outlives the call.
            EXPECT_EQ(enginetest::TestHost::LiveImages(), liveBefore);

            const qorRect r0 = NestedAreas(callArea, 16, kWidth, kHeight).r0;
            for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
            {
                for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
                {
                    for (int32_t p = 0; p < 3; ++p)
                    {
                        // Compared exactly: the band count may not change a single bit.
                        const float expected = *SampleAt<float>(oneBand.get(), p, x, y);
                        ASSERT_EQ(*SampleAt<float>(eightBands.get(), p, x, y), expected) << x << "," << y;
                        ASSERT_EQ(*SampleAt<float>(threeBands.get(), p, x, y), expected) << x << "," << y;
                    }
                }
            }
        }
    }
}

// The same chain over whole planes, pass after pass, each image over its whole area.
ImagePtr WholePlanePreparation(const PrepKernels& kernels, const _qorImage* source, const NestedAreas& areas)
{
    // Each stage image covers its own whole area, from r3 down to r0, with no rows shared between
    // bands.
    const int32_t width = source->width, height = source->height;
    const std::array<const qorRect*, 4> rects = {&areas.r3, &areas.r2, &areas.r1, &areas.r0};
    std::array<ImagePtr, 4> images;
    for (int32_t s = 0; s < 4; ++s)
    {
        images[s] = MakeImage(width, height, qorColourRGB, 96, *rects[s]);
    }
    {
        // The lock is scoped so that it ends before pass 0 reads images[0].
        const LockedPlanes<float> luma(images[0].get(), areas.r3, qorLockWrite);
        kernels.convertIn(source, WholeRows(luma.Planes()), &areas.r3);
    }
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        const LockedPlanes<float> in(images[pass].get(), *rects[pass], qorLockRead);
        const LockedPlanes<float> out(images[pass + 1].get(), *rects[pass + 1], qorLockWrite);
        // Pass s reads rects[s] and writes rects[s + 1], running over every row of the output
        // area; the pass index selects the step.
        kernels.smooth(WholeRows(in.Planes()), rects[pass], WholeRows(out.Planes()), rects[pass + 1], pass,
                       rects[pass + 1]->y, rects[pass + 1]->y + rects[pass + 1]->height - 1);
    }
    // The output conversion runs in place on the last image, over r0 only.
    kernels.convertOut(images[3].get(), images[3].get(), &areas.r0);
    return std::move(images[3]);
}

TEST(PrepPasses, RowsInFlightGiveTheBytesOfWholePlanes)
{
    // A tall image, so that every ring of rows wraps many times, with areas inside it and clipped at
    // its top and bottom; a wide one, whose steps are cut into strips of columns as well as rows; and
    // one tall enough for steps of more rows. Rows per band from one to many.
    struct Geometry
    {
        int32_t width;
        int32_t height;
        std::vector<qorRect> callAreas;
    };
    // A tall image with three call areas, one full and two inside or clipped at an edge, a wide
    // one, and one taller still.
    const Geometry geometries[] = {
        {90, 900, {{0, 0, 90, 900}, {20, 300, 50, 260}, {4, 760, 70, 140}}},
        {1700, 90, {{0, 0, 1700, 90}}},
        {24, 3300, {{0, 0, 24, 3300}}},
    };
    for (const KernelCase& kernels : kKernelCases)
    {
        SCOPED_TRACE(kernels.name);
        for (const Geometry& geometry : geometries)
        {
            const int32_t width = geometry.width, height = geometry.height;
            const auto source = MakeSource(kernels.sourceBytes, width, height);
            for (const qorRect& callArea : geometry.callAreas)
            {
                const NestedAreas areas(callArea, 16, width, height);
                // The reference is computed once per call area and checked against every band
                // count.
                const auto expected = WholePlanePreparation(
                    PrepKernelsFor(kernels.kernelSet, kernels.sourceBytes), source.get(), areas);
                for (const int32_t bands : {1, 7, 40})
                {
                    PrepRun run;
                    const auto prep = run.Run(kernels, source.get(), callArea, bands);
                    for (int32_t y = areas.r0.y; y < areas.r0.y + areas.r0.height; ++y)
                    {
                        for (int32_t p = 0; p < 3; ++p)
                        {
                            // Rows are compared with memcmp over r0's width, so the bytes must be
                            // identical, not merely equal as floats.
                            ASSERT_EQ(std::memcmp(SampleAt<float>(prep.get(), p, areas.r0.x, y),
                                                  SampleAt<float>(expected.get(), p, areas.r0.x, y),
                                                  sizeof(float) * std::size_t(areas.r0.width)),
                                      0)
                                << "row " << y << " plane " << p << " bands " << bands;
                        }
                    }
                }
            }
        }
    }
}

TEST(PrepPasses, GreyStaysGreyInTheOpponentForm)
{
    const qorRect whole = {0, 0, 120, 100};
    auto grey = MakeImage(120, 100, qorColourRGB, 24, whole);
    Fill<uint8_t>(grey.get(), whole, 3, [](int32_t, int32_t, int32_t) { return uint8_t(128); });
    for (const KernelCase& kernels : kKernelCases)
    {
        // The grey source is 24-bit, so only the 8-bit kernel cases apply.
        if (kernels.sourceBytes != 1)
        {
            continue;
        }
        SCOPED_TRACE(kernels.name);
        PrepRun run;
        const qorRect callArea = {40, 32, 40, 30};
        const auto prep = run.Run(kernels, grey.get(), callArea, 4);
        const qorRect r0 = NestedAreas(callArea, 16, 120, 100).r0;
        for (int32_t y = r0.y; y < r0.y + r0.height; ++y)
        {
            for (int32_t x = r0.x; x < r0.x + r0.width; ++x)
            {
                // The same O1 as grey 128 in the conversion examples; smoothing a flat image must
                // leave it and the zero O2 and O3 within 0.05.
                ASSERT_NEAR(*SampleAt<float>(prep.get(), 0, x, y), 49342.39f, 0.05f);
                ASSERT_NEAR(*SampleAt<float>(prep.get(), 1, x, y), 0.0f, 0.05f);
                ASSERT_NEAR(*SampleAt<float>(prep.get(), 2, x, y), 0.0f, 0.05f);
            }
        }
    }
}

TEST(PrepPasses, SourceWithoutThreePlanesFailsAndLeavesThePreparationAlone)
{
    // The host makes no 96-bit image of a grey source: the passes say so, nothing is computed,
    // nothing leaks.
    const qorRect whole = {0, 0, 64, 64};
    // An 8-bit grey source, without three planes.
    auto grey = MakeImage(64, 64, qorColourGray, 8, whole);
    auto destination = MakeImage(64, 64, qorColourRGB, 96, whole);
    // The destination is filled with -1 so that any write by the passes shows.
    Fill<float>(destination.get(), whole, 3, [](int32_t, int32_t, int32_t) { return -1.0f; });
    PrepRun run;
    const int32_t liveBefore = enginetest::TestHost::LiveImages();
    RIR_CALL_FILTER call = {grey.get(), nullptr, whole, 1.0, 2, 0, 1};
    const PrepResources resources = {&run.proxy, &run.pool, 4};
    // RunBandPasses reports failure.
    EXPECT_FALSE(RunBandPasses(resources, &call, destination.get(), &whole, &whole, &whole, &whole,
                               PrepKernelsFor(qorKernelSetSse2, 1)));
    EXPECT_EQ(enginetest::TestHost::LiveImages(), liveBefore);
    // One sample of plane 1 still holds the -1 fill, so nothing was computed into it.
    EXPECT_EQ(*SampleAt<float>(destination.get(), 1, 10, 10), -1.0f);
}
