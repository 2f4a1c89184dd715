#pragma once

#include <cstdint>
#include <xmmintrin.h>

// Small helpers of the four-lane kernels.

template <typename Vector> inline __m128 Lanes(const Vector& vector)
{
    return _mm_load_ps(vector.lane);
}

inline __m128 AbsoluteLanes(__m128 value)
{
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), value);
}

// The last group of a row may be partial: its missing lanes read as 0, and nothing past the row's
// end is touched, so rows over memory without padding are safe too.
inline __m128 LoadLanes(const float* row, int32_t count)
{
    if (count == 4)
        return _mm_loadu_ps(row);
    alignas(16) float staged[4] = {};
    for (int32_t lane = 0; lane < count; ++lane)
        staged[lane] = row[lane];
    return _mm_load_ps(staged);
}

inline void StoreLanes(float* row, __m128 value, int32_t count)
{
    if (count == 4)
    {
        _mm_storeu_ps(row, value);
        return;
    }
    alignas(16) float staged[4];
    _mm_store_ps(staged, value);
    for (int32_t lane = 0; lane < count; ++lane)
        row[lane] = staged[lane];
}

// Up to four samples of a row on the 16-bit scale (8-bit v reads as 257 v), one by one; missing lanes
// read as 0.
template <typename Sample> inline __m128 WidenLanes(const Sample* row, int32_t count)
{
    alignas(16) float staged[4] = {};
    for (int32_t lane = 0; lane < count; ++lane)
        staged[lane] = static_cast<float>(sizeof(Sample) == 1 ? row[lane] * 257 : row[lane]);
    return _mm_load_ps(staged);
}

// Clamps to 0 .. 65535; NaN becomes 0 (max takes its second operand when either is NaN).
inline __m128 ClampToUint16Range(__m128 value)
{
    return _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(65535.0f));
}
