#pragma once

#include <xmmintrin.h>

#include "engine/prep/GroupsOfFour.h"
#include "engine/prep/OpponentColourRows.h"

// The single-precision arithmetic shared by the SSE and SSE2 members; only their loads differ.
namespace opponent::simd
{
inline __m128 Combine(float a, __m128 x, float b, __m128 y, float c, __m128 z)
{
    const __m128 ax = _mm_mul_ps(_mm_set1_ps(a), x);
    const __m128 by = _mm_mul_ps(_mm_set1_ps(b), y);
    const __m128 cz = _mm_mul_ps(_mm_set1_ps(c), z);
    return _mm_add_ps(_mm_add_ps(ax, by), cz);
}

inline __m128 Combine(float a, __m128 x, float b, __m128 y)
{
    return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a), x), _mm_mul_ps(_mm_set1_ps(b), y));
}

inline void StoreConvertedIn(__m128 p0, __m128 p1, __m128 p2, float* y, float* cb, float* cr)
{
    _mm_storeu_ps(y, Combine(kYFromP0, p0, kYFromP1, p1, kYFromP2, p2));
    _mm_storeu_ps(cb, Combine(kCbFromP0, p0, kCbFromP1, p1, kCbFromP2, p2));
    _mm_storeu_ps(cr, Combine(kCrFromP0, p0, kCrFromP1, p1, kCrFromP2, p2));
}

// Converts a row in, four pixels at a time; `load` widens four samples of one plane to floats.
template <typename Sample, typename Load>
void ConvertInRow(const Sample* const (&source)[3], float* const (&destination)[3], int32_t count, Load load)
{
    ForGroupsOfFour(source, destination, count,
                    [load](const Sample* p0, const Sample* p1, const Sample* p2, float* y, float* cb,
                           float* cr) { StoreConvertedIn(load(p0), load(p1), load(p2), y, cb, cr); });
}

// Unaligned loads: a row's first pixel need not lie on a 16-byte boundary.
inline void ConvertOutGroup(const float* y, const float* cb, const float* cr, float* o1, float* o2, float* o3)
{
    const __m128 vy = _mm_loadu_ps(y);
    const __m128 vcb = _mm_loadu_ps(cb);
    const __m128 vcr = _mm_loadu_ps(cr);
    _mm_storeu_ps(o1, Combine(kO1FromY, vy, kO1FromCb, vcb, kO1FromCr, vcr));
    _mm_storeu_ps(o2, Combine(kO2FromCb, vcb, kO2FromCr, vcr));
    _mm_storeu_ps(o3, Combine(kO3FromCb, vcb, kO3FromCr, vcr));
}
} // namespace opponent::simd
