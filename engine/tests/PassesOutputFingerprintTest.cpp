#include <cstdint>

#include <gtest/gtest.h>

#include "engine/tests/support/ImageBytes.h"
#include "engine/tests/support/ProcessHarness.h"
#include "image/KernelSet.h"

// Speed work on the passes must leave every kernel set's output as it was, byte for byte: each
// set's bytes for a few calls are pinned here by a fingerprint. A wider image than the other
// tests' is needed so that the preparation cuts its steps into strips side by side.
namespace
{
using namespace enginetest;

constexpr int32_t kWidth = 1700;
constexpr int32_t kHeight = 240;

ImagePtr Scene(int32_t width, int32_t height, int32_t bytes, int32_t factor)
{
    return MakeRgbImage(width, height, bytes,
                        [=](int32_t column, int32_t row, int32_t plane)
                        {
                            const int32_t x = column * factor, y = row * factor;
                            const int32_t v =
                                ((x / 90 + y / 60) % 2 ? 170 : 50) + (x * (3 + plane) + y * (7 - plane)) % 61;
                            return bytes == 1 ? v : v * 257 + (x + 3 * y) % 251;
                        });
}

// FNV-1a over the samples.
uint64_t Fingerprint(const _qorImage* image)
{
    uint64_t hash = 14695981039346656037ull;
    for (double sample : AllSamples(image))
    {
        hash = (hash ^ uint64_t(sample)) * 1099511628211ull;
    }
    return hash;
}

struct Case
{
    int32_t set;
    int32_t bytes;
    uint64_t whole;   // the whole image, as the writer's single call
    uint64_t tile;    // a tile at an odd origin, as one of the writer's
    uint64_t preview; // a preview call at 1/4
};

constexpr Case kCases[] = {
    {qorKernelSetPortable, 1, 3681454706463040883ull, 1508545526187717404ull, 18149039358843559810ull},
    {qorKernelSetPortable, 2, 14276233706582575617ull, 4674871079904474982ull, 658092899101111436ull},
    {qorKernelSetSse, 1, 9673039960991466492ull, 13061122130746085945ull, 9230228465474222984ull},
    {qorKernelSetSse, 2, 11960674693737598744ull, 1752988317377532721ull, 10977333377080601624ull},
    {qorKernelSetSse2, 1, 7625770392658120349ull, 5984875194883925236ull, 15387732998304594755ull},
    {qorKernelSetSse2, 2, 2812131162100631442ull, 2783345287788842068ull, 11802516782465970896ull},
};

class OutputFingerprint : public ::testing::Test
{
protected:
    void TearDown() override { SetKernelImplementation(qorKernelSetUndecided); }
};

TEST_F(OutputFingerprint, EveryKernelSetKeepsItsBytes)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "set " << c.set << ", " << c.bytes << " bytes");
        SetKernelImplementation(c.set);
        ProcessHarness harness;
        for (int32_t k = 0; k < 4; ++k)
        {
            PinxHandle point = MakePoint(150 + 430 * k, 60 + 40 * k, 20 + 5 * k);
            point.brightness = float(30 - 20 * k);
            point.contrast = float(10 * k);
            point.saturation = float(k % 2 ? -50 : 35);
            point.warmth = float(15 * k);
            harness.AddPoint(point, 20 * k - 30, 40 - 25 * k);
        }
        const ImagePtr source = Scene(kWidth, kHeight, c.bytes, 1);
        ASSERT_EQ(harness.Prepare(source.get()), 0);

        const ImagePtr whole = MakeUniformImage(kWidth, kHeight, c.bytes, 0, 0, 0);
        ASSERT_EQ(harness.Process(source.get(), whole.get(), {0, 0, kWidth, kHeight}), 0);
        EXPECT_EQ(Fingerprint(whole.get()), c.whole);

        const ImagePtr tile = MakeUniformImage(kWidth, kHeight, c.bytes, 0, 0, 0);
        ASSERT_EQ(harness.Process(source.get(), tile.get(), {301, 37, 1003, 161}), 0);
        EXPECT_EQ(Fingerprint(tile.get()), c.tile);

        const ImagePtr quarter = Scene(kWidth / 4, kHeight / 4, c.bytes, 4);
        const ImagePtr preview = MakeUniformImage(kWidth / 4, kHeight / 4, c.bytes, 0, 0, 0);
        ASSERT_EQ(harness.Process(quarter.get(), preview.get(), {0, 0, kWidth / 4, kHeight / 4}, 2, 4), 0);
        EXPECT_EQ(Fingerprint(preview.get()), c.preview);
    }
}

} // namespace
