#include <algorithm>
#include <emmintrin.h>

#include "engine/prep/GaussianRows.h"
#include "engine/prep/GaussianSimd.h"

namespace
{
// Packs four truncated lanes to unsigned 16 bits; SSE2 packs only with signed saturation, so the
// values are moved into the signed range and back.
__m128i TruncateToSamples16(const float* values)
{
    const __m128i truncated = _mm_cvttps_epi32(gaussian::simd::ClampToSamples16(_mm_loadu_ps(values)));
    const __m128i offset = _mm_set1_epi32(32768);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(truncated, offset), _mm_setzero_si128());
    return _mm_xor_si128(packed, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
}

// The row's last group is staged, so that nothing past width is read or written.
void ToSamples16(const float* values, uint16_t* out, int32_t width)
{
    int32_t j = 0;
    for (; j + 4 <= width; j += 4)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), TruncateToSamples16(values + j));
    }
    if (j < width)
    {
        float lanes[4] = {};
        std::copy(values + j, values + width, lanes);
        alignas(16) uint16_t staged[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(staged), TruncateToSamples16(lanes));
        std::copy(staged, staged + (width - j), out + j);
    }
}
} // namespace

const GaussianRowOps kGaussianRowsSSE2 = {gaussian::simd::Horizontal, gaussian::simd::Accumulate,
                                          ToSamples16};
