#include "engine/prep/StochasticSmoothingWide.h"

#include <immintrin.h>

#include "engine/prep/StochasticSmoothingRows.h"

// Only this file's functions use AVX2, and only where the processor has it (WideKernelsAvailable):
// no fused multiply-add, which would change the values.

// Twice the SSE2 member's interior groups per step, since the smoothing passes were a third of the
// instructions of a full-resolution miss (callgrind on Process24MP, SSE2): a pass on one thread in
// half the time (engine_prep_bench SmoothingPass/kernels:3).
__attribute__((target("avx2"))) int32_t SmoothInteriorGroupsWide(const WideSmoothingRow& row, int32_t x,
                                                                 int32_t lastStart)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256 distanceFactor = _mm256_set1_ps(kSmoothingDistanceFactor);
    const __m256 seventeenth = _mm256_set1_ps(1.0f / 17.0f);
    for (; x <= lastStart; x += 8)
    {
        const int32_t column = x - row.areaLeft;
        __m256 centre[3];
        __m256 sum[3];
#pragma GCC unroll 3
        for (int32_t p = 0; p < 3; ++p)
        {
            centre[p] = _mm256_loadu_ps(row.centre[p] + column);
            sum[p] = centre[p];
        }
        for (int32_t i = 0; i < kSmoothingTapCount; ++i)
        {
            __m256 difference[3];
            __m256 tap[3];
#pragma GCC unroll 3
            for (int32_t p = 0; p < 3; ++p)
            {
                tap[p] = _mm256_loadu_ps(row.taps[i][p] + x + row.tapShift[i]);
                difference[p] = _mm256_sub_ps(tap[p], centre[p]);
            }
            __m256 distance = _mm256_add_ps(_mm256_andnot_ps(signBit, difference[0]),
                                            _mm256_andnot_ps(signBit, difference[1]));
            distance = _mm256_add_ps(distance, _mm256_andnot_ps(signBit, difference[2]));
            const __m256 weight = _mm256_min_ps(_mm256_mul_ps(distance, distanceFactor), one);
#pragma GCC unroll 3
            for (int32_t p = 0; p < 3; ++p)
            {
                sum[p] = _mm256_add_ps(sum[p], _mm256_sub_ps(tap[p], _mm256_mul_ps(difference[p], weight)));
            }
        }
#pragma GCC unroll 3
        for (int32_t p = 0; p < 3; ++p)
        {
            _mm256_storeu_ps(row.out[p] + (x - row.destinationLeft), _mm256_mul_ps(sum[p], seventeenth));
        }
    }
    return x;
}
