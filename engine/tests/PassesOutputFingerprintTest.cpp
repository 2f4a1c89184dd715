#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include "engine/tests/support/ImageBytes.h"
#include "engine/tests/support/ProcessHarness.h"
#include "image/KernelSet.h"

// Speed work on the passes must leave every kernel set's output as it was, byte for byte: each
// set's bytes for a few calls are pinned here by a fingerprint. A wider image than the other
// tests' is needed so that the preparation cuts its steps into strips side by side.
// The SSE and SSE2 sets divide by the processor's reciprocal estimate, whose bits only the error
// bound ties down and which differ between processor makers, so their bytes are pinned per estimate.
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

// FNV-1a over 64-bit values.
uint64_t Hashed(uint64_t hash, uint64_t value)
{
    return (hash ^ value) * 1099511628211ull;
}

constexpr uint64_t kEmptyHash = 14695981039346656037ull;

uint64_t Fingerprint(const _qorImage* image)
{
    uint64_t hash = kEmptyHash;
    for (double sample : AllSamples(image))
    {
        hash = Hashed(hash, uint64_t(sample));
    }
    return hash;
}

// The processor's reciprocal estimate over every float of one octave, whose results give those of
// every other normal input.
uint64_t ReciprocalEstimateFingerprint()
{
    constexpr uint32_t kOne = 0x3f800000u, kMantissas = 1u << 23;
    uint64_t hash = kEmptyHash;
    for (uint32_t mantissa = 0; mantissa < kMantissas; mantissa += 4)
    {
        alignas(16) float values[4];
        for (uint32_t lane = 0; lane < 4; ++lane)
        {
            const uint32_t bits = kOne | (mantissa + lane);
            std::memcpy(&values[lane], &bits, sizeof bits);
        }
        _mm_store_ps(values, _mm_rcp_ps(_mm_load_ps(values)));
        for (const float value : values)
        {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            hash = Hashed(hash, bits);
        }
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

std::array<uint64_t, 3> ProcessFingerprints(int32_t set, int32_t bytes)
{
    SetKernelImplementation(set);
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
    const ImagePtr source = Scene(kWidth, kHeight, bytes, 1);
    std::array<uint64_t, 3> fingerprints{};
    if (harness.Prepare(source.get()) != 0)
    {
        ADD_FAILURE() << "Prepare failed";
        return fingerprints;
    }

    const ImagePtr whole = MakeUniformImage(kWidth, kHeight, bytes, 0, 0, 0);
    EXPECT_EQ(harness.Process(source.get(), whole.get(), {0, 0, kWidth, kHeight}), 0);
    fingerprints[0] = Fingerprint(whole.get());

    const ImagePtr tile = MakeUniformImage(kWidth, kHeight, bytes, 0, 0, 0);
    EXPECT_EQ(harness.Process(source.get(), tile.get(), {301, 37, 1003, 161}), 0);
    fingerprints[1] = Fingerprint(tile.get());

    const ImagePtr quarter = Scene(kWidth / 4, kHeight / 4, bytes, 4);
    const ImagePtr preview = MakeUniformImage(kWidth / 4, kHeight / 4, bytes, 0, 0, 0);
    EXPECT_EQ(harness.Process(quarter.get(), preview.get(), {0, 0, kWidth / 4, kHeight / 4}, 2, 4), 0);
    fingerprints[2] = Fingerprint(preview.get());
    return fingerprints;
}

void ExpectPinned(const Case& c)
{
    SCOPED_TRACE(testing::Message() << "set " << c.set << ", " << c.bytes << " bytes");
    const std::array<uint64_t, 3> fingerprints = ProcessFingerprints(c.set, c.bytes);
    EXPECT_EQ(fingerprints[0], c.whole);
    EXPECT_EQ(fingerprints[1], c.tile);
    EXPECT_EQ(fingerprints[2], c.preview);
}

constexpr Case kPortableCases[] = {
    {qorKernelSetPortable, 1, 3681454706463040883ull, 1508545526187717404ull, 18149039358843559810ull},
    {qorKernelSetPortable, 2, 14276233706582575617ull, 4674871079904474982ull, 658092899101111436ull},
};

struct EstimateCases
{
    uint64_t estimate; // ReciprocalEstimateFingerprint of the processors these hold on
    Case cases[4];
};

constexpr EstimateCases kVectorCases[] = {
    {6899590828818965285ull, // Intel's estimate (1 gives 0x3f7ff000)
     {
         {qorKernelSetSse, 1, 1541290468955845401ull, 2761927962831287591ull, 10656977153406042266ull},
         {qorKernelSetSse, 2, 15581144204628279393ull, 4864678408647945735ull, 7790947455406679666ull},
         {qorKernelSetSse2, 1, 15862185120817560347ull, 14098215125308827410ull, 3999608418676490364ull},
         {qorKernelSetSse2, 2, 16925015239372124122ull, 947492309520356606ull, 13973519391617160292ull},
     }},
};

class OutputFingerprint : public ::testing::Test
{
protected:
    void TearDown() override { SetKernelImplementation(qorKernelSetUndecided); }
};

TEST_F(OutputFingerprint, PortableSetKeepsItsBytes)
{
    for (const Case& c : kPortableCases)
        ExpectPinned(c);
}

TEST_F(OutputFingerprint, VectorSetsKeepTheirBytesOnAKnownEstimate)
{
    const uint64_t estimate = ReciprocalEstimateFingerprint();
    for (const EstimateCases& pinned : kVectorCases)
        if (pinned.estimate == estimate)
        {
            for (const Case& c : pinned.cases)
                ExpectPinned(c);
            return;
        }
    std::ostringstream bytes;
    for (const Case& c : kVectorCases[0].cases)
    {
        const std::array<uint64_t, 3> fingerprints = ProcessFingerprints(c.set, c.bytes);
        bytes << "\n  set " << c.set << ", " << c.bytes << " bytes: " << fingerprints[0] << ", "
              << fingerprints[1] << ", " << fingerprints[2];
    }
    GTEST_SKIP() << "nothing pinned for this processor's reciprocal estimate " << estimate
                 << "; its fingerprints:" << bytes.str();
}

} // namespace
