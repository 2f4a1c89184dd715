/*
 * Tests the kernel helpers. `ComputeKernelAreas` grows an area by alignment and margins and clips
 * it to a 1000 x 600 source. `FillHandleArray` scales points by the call's scale and copies each
 * value into every lane. Degenerate point sizes are held to usable values. `WorkMemory` lays the
 * work images over their areas, reuses memory for smaller areas and returns it on release.
 */
#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "engine/passes/KernelAreas.h"
#include "engine/passes/KernelRecords.h"
#include "engine/passes/WorkImages.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"

namespace
{

using namespace enginetest;

// Compares all four fields of two rectangles.
bool SameRect(const qorRect& a, const qorRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(KernelAreas, GrowByTheKernelAndPreparationMarginsAndClipToTheSource)
{
    struct Case
    {
        qorRect area;
        int32_t alignment;
        double scale;
        qorRect r0, r3;
    };
    // At scale 1, alignment 4 grows r0 by 4 and r3 by 100 on each side, and alignment 16 grows
    // them by 16 and 112. At scale 0.125 with alignment 16, r0 is the area itself and r3 grows by
    // 96. The last two cases show clipping: r0 {0,0,80,48} grows only right and down, and
    // {920,552,80,48} ends at 1000 and 600.
    const Case cases[] = {
        {{400, 300, 100, 50}, 4, 1.0, {396, 296, 108, 58}, {300, 200, 300, 250}},
        {{400, 300, 100, 50}, 16, 1.0, {384, 284, 132, 82}, {288, 188, 324, 274}},
        {{400, 300, 100, 50}, 16, 0.125, {400, 300, 100, 50}, {304, 204, 292, 242}},
        {{400, 300, 100, 50}, 4, 0.25, {396, 296, 108, 58}, {300, 200, 300, 250}},
        // Touching the left and top edges: every area starts at 0.
        {{0, 0, 64, 32}, 16, 1.0, {0, 0, 80, 48}, {0, 0, 176, 144}},
        // Touching the right and bottom edges: every area ends there.
        {{936, 568, 64, 32}, 16, 1.0, {920, 552, 80, 48}, {824, 456, 176, 144}},
    };
    for (const Case& c : cases)
    {
        const KernelAreas areas = ComputeKernelAreas(c.area, 1000, 600, c.alignment, c.scale);
        EXPECT_TRUE(SameRect(areas.r0, c.r0)) << c.area.x << " A " << c.alignment << " s " << c.scale;
        EXPECT_TRUE(SameRect(areas.r3, c.r3)) << c.area.x << " A " << c.alignment << " s " << c.scale;
        // r2 is always r1 grown by 32 and clipped to the source.
        EXPECT_TRUE(SameRect(areas.r2, GrowAndClip(areas.r1, 32, 1000, 600)));
    }
}

TEST(KernelRecords, ArePreScaledForTheCallAndHeldInEveryLane)
{
    auto source = MakeUniformImage(3000 / 2, 2000 / 2, 1, 0, 0, 0);
    // Scale 0.5 halves the point's position, so (1000, 600) becomes (500, 300).
    RIR_CALL_FILTER call{source.get(), nullptr, {0, 0, 10, 10}, 0.5, 1, 0, 2};
    rirOrreryHandle point;
    point.x = 1000;
    point.y = 600;
    point.c0 = 30000;
    point.falloff = 5e6f;
    point.lightnessWeight = 60;
    point.chromaWeight = 80;
    point.stepCount = 4;
    point.structure = 25;
    point.matrix[0] = 2048;
    rirOrreryHandle points[2] = {point, point};
    // The inactive point is still filled with the same values.
    points[1].active = false;

    HandleArray<nvImplementationSSE2> array;
    FillHandleArray<nvImplementationSSE2>(points, 2, &call, 16, array);
    // The aligned records sit inside the raw allocation, past its start, on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array.aligned) % 16, 0u);
    EXPECT_GT(static_cast<void*>(array.aligned), array.raw);
    for (int32_t k = 0; k < 2; ++k)
    {
        const auto& handle = array.aligned[k];
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            EXPECT_EQ(handle.x.lane[lane], 500.0f);
            EXPECT_EQ(handle.y.lane[lane], 300.0f);
            EXPECT_EQ(handle.distanceScale.lane[lane], static_cast<float>(5e6 / 1250 / 32768));
            EXPECT_EQ(handle.lightnessScale.lane[lane], static_cast<float>(60.0 / 32768));
            // The step count of 4 appears as a bias of 4, and a matrix entry of 2048 as 2.
            EXPECT_EQ(handle.bias.lane[lane], 4.0f);
            EXPECT_EQ(handle.structure.lane[lane], -500.0f);
            EXPECT_EQ(handle.matrix[0].lane[lane], 2.0f);
        }
    }
    array.Release();

    HandleArray<nvImplementationANSIC> empty;
    // An empty array still gets an allocation.
    FillHandleArray<nvImplementationANSIC>(points, 0, &call, 4, empty);
    EXPECT_NE(empty.raw, nullptr);
    empty.Release();
}

// Size -5 gives a step count of 0 and a falloff of -6.144e7. Size -0.8333333 leaves the
// denominator close to zero, so the falloff is very large. Each record must still have a bias of
// at least 1 and a distance scale that is finite and not negative.
TEST(KernelRecords, SizesThatLeaveNoStepOrANegativeFalloffGetThoseOfSizeZero)
{
    auto source = MakeUniformImage(100, 100, 1, 0, 0, 0);
    RIR_CALL_FILTER call{source.get(), nullptr, {0, 0, 10, 10}, 1.0, 1, 0, 1};
    for (float size : {-5.0f, -12.0f, -1.0f, -0.8333333f})
    {
        rirOrreryHandle point;
        point.falloff = static_cast<float>(1.536e9 / (6.0 * size + 5));
        point.stepCount = std::max(1 - static_cast<int32_t>(size * -0.2), 0);
        HandleArray<nvImplementationANSIC> array;
        FillHandleArray<nvImplementationANSIC>(&point, 1, &call, 4, array);
        EXPECT_GE(array.aligned[0].bias.Value(), 1.0f) << size;
        EXPECT_TRUE(std::isfinite(array.aligned[0].distanceScale.Value())) << size;
        EXPECT_GE(array.aligned[0].distanceScale.Value(), 0.0f) << size;
        array.Release();
    }
}

// The work images have fixed depths: 96 bits for brightness and structure, and 48 for tone and
// colour. `tone` lies over r0 and `blurred` over the inner area. Laying a smaller area keeps the
// same tile memory, while laying a larger area gives the whole 64-wide image.
TEST(WorkImages, AreLaidOverTheirAreasOnMemoryKeptFromCallToCall)
{
    auto source = MakeUniformImage(64, 48, 1, 0, 0, 0);
    WorkMemory memory;
    const qorRect r0{4, 4, 28, 28};
    const qorRect area{8, 8, 20, 20};
    const WorkImages& first = memory.Lay(source.get(), r0, area);
    ASSERT_TRUE(first.Complete());
    EXPECT_EQ(first.brightness->bitsPerPixel, 96);
    EXPECT_EQ(first.tone->bitsPerPixel, 48);
    EXPECT_EQ(first.colour->bitsPerPixel, 48);
    EXPECT_EQ(first.structure->bitsPerPixel, 96);
    EXPECT_TRUE(SameRect(first.tone->tileRects[0], r0));
    EXPECT_TRUE(SameRect(first.blurred->tileRects[0], area));
    const void* toneMemory = first.tone->tileData[0];

    // A smaller area elsewhere reuses the memory; a larger one gets more.
    const WorkImages& smaller = memory.Lay(source.get(), {30, 20, 16, 16}, {34, 24, 8, 8});
    ASSERT_TRUE(smaller.Complete());
    EXPECT_EQ(smaller.tone->tileData[0], toneMemory);
    EXPECT_EQ(smaller.tone->tileRects[0].x, 30);
    const WorkImages& larger = memory.Lay(source.get(), {0, 0, 64, 48}, {0, 0, 64, 48});
    ASSERT_TRUE(larger.Complete());
    EXPECT_EQ(larger.colour->tileRects[0].width, 64);
}

TEST(WorkImages, KeepNoMoreThanAFewTimesTheAreasNeedAndGiveItAllBackOnRelease)
{
    auto source = MakeUniformImage(400, 300, 1, 0, 0, 0);
    WorkMemory memory;
    ASSERT_TRUE(memory.Lay(source.get(), {0, 0, 400, 300}, {0, 0, 400, 300}).Complete());
    const std::size_t whole = memory.Bytes();

    // A tile of a tenth of the image, as a writer's, gets memory of its own size.
    ASSERT_TRUE(memory.Lay(source.get(), {0, 0, 100, 120}, {0, 0, 100, 120}).Complete());
    // After the whole image, a tenth of its pixels holds less than a quarter of the bytes, so the
    // memory shrinks rather than staying at its peak.
    EXPECT_LT(memory.Bytes(), whole / 4);

    memory.Release();
    // `Release` returns every byte, and `Lay` works again afterwards.
    EXPECT_EQ(memory.Bytes(), 0u);
    ASSERT_TRUE(memory.Lay(source.get(), {0, 0, 100, 120}, {0, 0, 100, 120}).Complete());
}

} // namespace
