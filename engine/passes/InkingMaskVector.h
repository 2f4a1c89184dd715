/*
 * Computes the inking mask four pixels at a time with the same distance formula as the portable
 * body, but each reciprocal comes from _mm_rcp_ps, whose relative error reaches 1.5 × 2^-12, so
 * shares can differ slightly from the portable ones. Rows are read from the Prep planes over r0
 * and written to plane 2 of the mask, and the last step of a row carries only the pixels left.
 * Prefetch chooses whether the start of each row's planes is prefetched.
 */
#pragma once

#include <xmmintrin.h>

#include "engine/passes/InkingMask.h"
#include "engine/passes/VectorLanes.h"
#include "engine/prep/LockedPlanes.h"

// The four-lane mask phase of the SSE and SSE2 sets: both divisions by the reciprocal estimate.
template <typename Implementation, bool Prefetch>
bool InkingMaskVector(const InkingMaskInput<Implementation>& input)
{
    const qorRect& r0 = input.r0;
    LockedPlanes<const float> prep(input.prep, r0, qorLockRead);
    LockedPlanes<float> mask(input.mask, r0, qorLockReadWrite);
    if (!prep.Valid() || !mask.Valid())
        return true;
    // Lane k holds the x of pixel r0.x + n + k.
    const __m128 laneOffsets = _mm_setr_ps(0, 1, 2, 3);
    for (int32_t j = r0.y; j < r0.y + r0.height; ++j)
    {
        if (input.host->checkabort(input.host))
            return false;
        const float* planes[3];
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            planes[plane] = prep.Planes().At(plane, r0.x, j);
            // Hints the cache line at the start of each plane row, as non-temporal data.
            if constexpr (Prefetch)
                _mm_prefetch(reinterpret_cast<const char*>(planes[plane]), _MM_HINT_NTA);
        }
        float* out = mask.Planes().At(2, r0.x, j);
        const __m128 ys = _mm_set1_ps(static_cast<float>(j));
        for (int32_t n = 0; n < r0.width; n += 4)
        {
            // Pixels left in this step: a width of 10 gives steps at n = 0, 4, 8 with counts 4, 4,
            // 2.
            const int32_t count = r0.width - n < 4 ? r0.width - n : 4;
            const __m128 xs = _mm_add_ps(_mm_set1_ps(static_cast<float>(r0.x + n)), laneOffsets);
            const __m128 p0 = LoadLanes(planes[0] + n, count);
            const __m128 p1 = LoadLanes(planes[1] + n, count);
            const __m128 p2 = LoadLanes(planes[2] + n, count);
            __m128 sum = _mm_set1_ps(kInkingBackground);
            __m128 ink = _mm_setzero_ps();
            for (int32_t a = 0; a < input.activeCount; ++a)
            {
                const auto& h = input.handles[input.activePoints[a]];
                const __m128 dx = _mm_sub_ps(xs, Lanes(h.x));
                const __m128 dy = _mm_sub_ps(ys, Lanes(h.y));
                __m128 d = _mm_mul_ps(Lanes(h.distanceScale),
                                      _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))));
                d = _mm_add_ps(
                    d, _mm_mul_ps(Lanes(h.lightnessScale), AbsoluteLanes(_mm_sub_ps(p0, Lanes(h.c0)))));
                d = _mm_add_ps(d,
                               _mm_mul_ps(Lanes(h.chromaScale), AbsoluteLanes(_mm_sub_ps(p1, Lanes(h.c1)))));
                d = _mm_add_ps(d,
                               _mm_mul_ps(Lanes(h.chromaScale), AbsoluteLanes(_mm_sub_ps(p2, Lanes(h.c2)))));
                d = _mm_add_ps(d, Lanes(h.bias));
                const __m128 w = _mm_rcp_ps(_mm_mul_ps(_mm_mul_ps(d, d), d));
                sum = _mm_add_ps(sum, w);
                ink = _mm_add_ps(ink, _mm_mul_ps(_mm_set1_ps(input.inkFactors[a]), w));
            }
            // The share is ink times the estimated reciprocal of sum rather than a true division.
            StoreLanes(out + n, _mm_mul_ps(ink, _mm_rcp_ps(sum)), count);
        }
    }
    return true;
}
