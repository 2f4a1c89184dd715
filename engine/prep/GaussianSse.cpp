#include "engine/prep/GaussianRows.h"
#include "engine/prep/GaussianSimd.h"

namespace
{
// SSE has no packed integers: each clamped lane is truncated on its own.
void ToSamples16(const float* values, uint16_t* out, int32_t width)
{
    for (int32_t j = 0; j < width; ++j)
    {
        const __m128 clamped = gaussian::simd::ClampToSamples16(_mm_set_ss(values[j]));
        out[j] = static_cast<uint16_t>(_mm_cvtt_ss2si(clamped));
    }
}
} // namespace

const GaussianRowOps kGaussianRowsSSE = {gaussian::simd::Horizontal, gaussian::simd::Accumulate, ToSamples16};
