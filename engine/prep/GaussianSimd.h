#pragma once

#include <xmmintrin.h>

#include <cstdint>

// Single-precision sums of the SSE and SSE2 members: identical in both, four columns per step.
// The buffers they work on are padded to whole groups of four.
namespace gaussian::simd
{
inline void Horizontal(const float* line, const float* weights, int32_t radius, float* out, int32_t width)
{
    const int32_t taps = 2 * radius + 1;
    for (int32_t j = 0; j < width; j += 4)
    {
        __m128 sum = _mm_setzero_ps();
        for (int32_t k = 0; k < taps; ++k)
        {
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(line + j + k)));
        }
        _mm_store_ps(out + j, sum);
    }
}

inline void Accumulate(float* accumulation, const float* row, float weight, int32_t width)
{
    const __m128 w = _mm_set1_ps(weight);
    for (int32_t j = 0; j < width; j += 4)
    {
        _mm_store_ps(accumulation + j,
                     _mm_add_ps(_mm_load_ps(accumulation + j), _mm_mul_ps(w, _mm_load_ps(row + j))));
    }
}

// Values held to 0 .. 65535 before truncation, which is the same as saturating the truncated value.
inline __m128 ClampToSamples16(__m128 values)
{
    return _mm_min_ps(_mm_max_ps(values, _mm_setzero_ps()), _mm_set1_ps(65535.0f));
}
} // namespace gaussian::simd
