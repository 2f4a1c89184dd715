/*
 * Tests the inking mask and the inking view. `MaskAtPoints` builds a 9 x 3 Prep image of one
 * colour and places points with that colour at (4, 1). It fills their handle records, runs one
 * implementation's mask function and returns plane 2 of row 1. The first test compares one inked
 * point, an inked point shared with an uninked one, and the vector implementations lane for lane.
 * The second requests an abort after `Prepare` and checks the output image is untouched.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/passes/InkingMask.h"
#include "engine/passes/KernelRecords.h"
#include "engine/tests/support/ImageBytes.h"
#include "engine/tests/support/ProcessHarness.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/TiledImage.h"

namespace
{

using namespace enginetest;

// The area covers the whole 9 x 3 image.
constexpr qorRect kArea{0, 0, 9, 3};

// Points at (4, 1) with the Prep colour of every pixel, one step and no falloff: at (4, 1) every
// feature distance is exactly 1.
template <typename Implementation>
std::vector<float> MaskAtPoints(bool (*member)(const InkingMaskInput<Implementation>&),
                                const std::vector<int32_t>& inking)
{
    TestHost host;
    const ImagePtr prep(CreateImageWithBuffer(9, 3, qorColourRGB, 96, &kArea));
    const ImagePtr mask(CreateImageWithBuffer(9, 3, qorColourRGB, 96, &kArea));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 9; ++x)
            for (int32_t plane = 0; plane < 3; ++plane)
                SetSampleAt(prep.get(), x, y, plane, 1000.0 * (plane + 1));
    std::vector<rirOrreryHandle> points(inking.size());
    std::vector<int32_t> active;
    std::vector<float> factors;
    for (size_t k = 0; k < points.size(); ++k)
    {
        points[k].x = 4;
        points[k].y = 1;
        points[k].c0 = 1000;
        points[k].c1 = 2000;
        points[k].c2 = 3000;
        points[k].falloff = 0;
        points[k].lightnessWeight = 60;
        points[k].chromaWeight = 80;
        points[k].stepCount = 1;
        points[k].inking = inking[k];
        points[k].active = true;
        active.push_back(int32_t(k));
        // An inked point weighs 255 in the mask and an uninked one 0.
        factors.push_back(inking[k] ? 255.0f : 0.0f);
    }
    auto source = MakeUniformImage(9, 3, 1, 0, 0, 0);
    RIR_CALL_FILTER call{source.get(), nullptr, kArea, 1.0, 2, 0, 1};
    HandleArray<Implementation> handles;
    // The records are laid out at 16-byte alignment, as the vector implementations read them.
    FillHandleArray<Implementation>(points.data(), int32_t(points.size()), &call, 16, handles);
    const InkingMaskInput<Implementation> input{prep.get(),
                                                mask.get(),
                                                kArea,
                                                handles.aligned,
                                                active.data(),
                                                factors.data(),
                                                int32_t(active.size()),
                                                host.Record()};
    EXPECT_TRUE(member(input));
    // The records are released only after the mask call, since `input` points into them.
    handles.Release();
    std::vector<float> values;
    for (int32_t x = 0; x < 9; ++x)
        values.push_back(float(SampleAt(mask.get(), x, 1, 2)));
    return values;
}

TEST(InkingMask, AnInkedPointAloneOwnsItsPixelAndSharesWithAnUninkedOne)
{
    const auto portable = MaskAtPoints(InkingMaskAnsiC, {1});
    EXPECT_EQ(int32_t(portable[4]), 254); // 255 x 1 / (1 + 10^-6)
    // An inked point shared with an uninked one at the same distance gets half of 255, truncated
    // to 127, in each implementation.
    for (const auto& shared : {MaskAtPoints(InkingMaskAnsiC, {1, 0}), MaskAtPoints(InkingMaskSSE, {1, 0}),
                               MaskAtPoints(InkingMaskSSE2, {1, 0})})
        EXPECT_EQ(int32_t(shared[4]), 127);
    // The vector sets agree with each other, lane for lane, also in the row's partial last group.
    EXPECT_EQ(MaskAtPoints(InkingMaskSSE, {1, 0, 1}), MaskAtPoints(InkingMaskSSE2, {1, 0, 1}));
}

TEST(InkingView, AnAbortLeavesTheDestinationAsItWas)
{
    ProcessHarness harness;
    PinxHandle point = MakePoint(10, 10, 20);
    point.inking = 1;
    harness.AddPoint(point);
    auto source = MakeUniformImage(40, 30, 1, 100, 120, 140);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    // The abort is requested after a successful `Prepare`, so only `Process` sees it.
    harness.host.RequestAbort(true);
    auto out = MakeUniformImage(40, 30, 1, 3, 3, 3);
    EXPECT_EQ(harness.Process(source.get(), out.get(), {0, 0, 40, 30}, 2), 0);
    // Every sample keeps its starting value of 3, and `Process` still returns 0.
    EXPECT_EQ(AllSamples(out.get()), std::vector<double>(40 * 30 * 3, 3.0));
}

} // namespace
