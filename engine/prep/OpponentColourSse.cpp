/*
 * Holds the SSE row kernels. The arithmetic comes from the shared simd code, and this file adds
 * only a load that builds four floats by scalar conversion.
 */
#include "engine/prep/OpponentColourSimd.h"

namespace opponent
{
namespace
{
// SSE has no packed integers: the four samples are widened one by one (8-bit as v * 257).
template <typename Sample> __m128 LoadFullScale(const Sample* samples)
{
    // The product is taken in integers before conversion, and 255 * 257 = 65535 is exact in float.
    const int32_t scale = sizeof(Sample) == 1 ? 257 : 1;
    return _mm_setr_ps(float(samples[0] * scale), float(samples[1] * scale), float(samples[2] * scale),
                       float(samples[3] * scale));
}

// A generic lambda, so one object serves both depths, and the pointer type selects the overload.
constexpr auto kLoadFullScale = [](const auto* samples) { return LoadFullScale(samples); };
} // namespace

void ConvertInRowSSE(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    simd::ConvertInRow(source, destination, count, kLoadFullScale);
}

void ConvertInRowSSE(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    simd::ConvertInRow(source, destination, count, kLoadFullScale);
}

void ConvertOutRowSSE(const float* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    // Float rows need no load of their own, so SSE and SSE2 share this group function.
    ForGroupsOfFour(source, destination, count, simd::ConvertOutGroup);
}
} // namespace opponent
