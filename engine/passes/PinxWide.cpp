/*
 * Computes eight neighbouring pixels of the SSE2 pinx member in AVX2 lanes. Interpolate repeats
 * the four-lane loop body of InterpolateRowsVector step for step. It reads the same handle fields,
 * which Wide broadcasts from four lanes to eight, and the row's per-point terms. The weights from
 * the first point loop pass through row.weights to the matrix loop. The two InterpolateGroupWide
 * entry points, one per source depth, are the only way in.
 */
#include "engine/passes/PinxWide.h"

#include <immintrin.h>

#include "engine/passes/PinxBand.h"

// Only this file's functions use AVX2, and only where the processor has it (WideKernelsAvailable):
// no fused multiply-add, which would change the values.
#if defined(__clang__)
// Clang takes the target only on each function.
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace
{
// A handle field's four equal lanes as eight.
template <typename Vector> __m256 Wide(const Vector& vector)
{
    // Every handle field holds four equal lanes, so broadcasting lane 0 to all eight gives the
    // same value in every lane.
    return _mm256_broadcast_ss(&vector.lane[0]);
}

__m256 Wide(const __m128& lanes)
{
    // Copies the four lanes into both halves; used for dySquared and target, whose lanes are
    // equal.
    return _mm256_broadcast_ps(&lanes);
}

__m256 Absolute(__m256 value)
{
    // Clears only the sign bit, so -3.5 becomes 3.5.
    return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), value);
}

// Truncated and saturated to 0 .. 65535 as the SSE2 member converts; NaN gives 0.
void ToUint16(__m256 value, uint16_t (&out)[8])
{
    // The max with zero comes first: for a NaN value, max returns its second operand, 0, which is
    // how NaN ends up as 0.
    const __m256 held = _mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), _mm256_set1_ps(65535.0f));
    const __m256i whole = _mm256_cvttps_epi32(held);
    // The clamped values already fit in 16 bits, so the unsigned pack leaves them unchanged; the
    // low half gives lanes 0 to 3 and the high half lanes 4 to 7, which keeps column order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1)));
}

// Eight samples on the 16-bit scale: 8-bit v reads as 257 v.
__m256 Widen(const uint8_t* row)
{
    // Reads exactly eight bytes. v | v << 8 equals 257 v for a byte, so 255 becomes 65535 and 1
    // becomes 257.
    const __m256i lanes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)));
    return _mm256_cvtepi32_ps(_mm256_or_si256(lanes, _mm256_slli_epi32(lanes, 8)));
}

__m256 Widen(const uint16_t* row)
{
    // Reads sixteen bytes, exactly eight samples from the row pointer.
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row))));
}

template <typename Sample>
void Interpolate(const WidePinxRow<Sample>& row, int32_t i, uint16_t (&tone)[3][8], uint16_t (&colour)[3][8])
{
    const __m256 background = _mm256_set1_ps(kBackgroundWeight);
    const __m256 zero = _mm256_setzero_ps();
    // Equal to the four-lane member's float(x) + 0 .. 3 of its two groups: all are whole numbers
    // far below 2^24.
    const __m256 xs = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(row.left + i)),
                                    _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    // Unaligned loads of eight Prep values; the caller only asks for groups where i + 8 does not
    // pass the area's width.
    const __m256 p0 = _mm256_loadu_ps(row.prep[0] + i);
    const __m256 p1 = _mm256_loadu_ps(row.prep[1] + i);
    const __m256 p2 = _mm256_loadu_ps(row.prep[2] + i);
    __m256 weight = background;
    __m256 sumBrightness = zero, sumContrast = zero, sumStructure = zero, sumShadow = zero, sumTarget = zero;
    for (int32_t a = 0; a < row.pointCount; ++a)
    {
        const auto& h = row.handles[a];
        const PinxPointTerms& t = row.terms[a];
        const __m256 dx = _mm256_sub_ps(xs, Wide(h.x));
        const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), Wide(t.dySquared)));
        const __m256 chroma =
            _mm256_add_ps(Absolute(_mm256_sub_ps(p1, Wide(h.c1))), Absolute(_mm256_sub_ps(p2, Wide(h.c2))));
        __m256 distance = _mm256_mul_ps(Absolute(_mm256_sub_ps(p0, Wide(h.c0))), Wide(h.lightnessScale));
        distance = _mm256_add_ps(distance, _mm256_mul_ps(d, Wide(h.distanceScale)));
        distance = _mm256_add_ps(distance, _mm256_mul_ps(chroma, Wide(h.chromaScale)));
        distance = _mm256_add_ps(distance, Wide(h.bias));
        const __m256 w = _mm256_rcp_ps(_mm256_mul_ps(_mm256_mul_ps(distance, distance), distance));
        // Eight weights per point, kept so that the matrix loop below sees exactly the weights
        // used in the sums.
        _mm256_storeu_ps(row.weights + 8 * a, w);
        weight = _mm256_add_ps(weight, w);
        sumBrightness = _mm256_add_ps(sumBrightness, _mm256_mul_ps(w, Wide(h.brightness)));
        sumContrast = _mm256_add_ps(sumContrast, _mm256_mul_ps(w, Wide(h.contrast)));
        sumStructure = _mm256_add_ps(sumStructure, _mm256_mul_ps(w, Wide(h.structure)));
        sumShadow = _mm256_add_ps(sumShadow, _mm256_mul_ps(w, Wide(h.shadow)));
        sumTarget = _mm256_add_ps(sumTarget, _mm256_mul_ps(w, Wide(t.target)));
    }
    __m256 m[9] = {background, zero, zero, zero, background, zero, zero, zero, background};
    for (int32_t a = 0; a < row.pointCount; ++a)
    {
        const auto& h = row.handles[a];
        const __m256 w = _mm256_loadu_ps(row.weights + 8 * a);
#pragma GCC unroll 9
        for (int32_t e = 0; e < 9; ++e)
            m[e] = _mm256_add_ps(m[e], _mm256_mul_ps(w, Wide(h.matrix[e])));
    }
    const PinxGlobalTerms& terms = *row.global;
    // As in the four-lane member, q is the estimated reciprocal of the whole weight, while the
    // target divides exactly by the points' weight alone.
    const __m256 q = _mm256_rcp_ps(weight);
    _mm256_storeu_ps(row.brightness + i,
                     _mm256_add_ps(_mm256_mul_ps(sumBrightness, q), _mm256_set1_ps(terms.brightness)));
    _mm256_storeu_ps(row.structure + i,
                     _mm256_add_ps(_mm256_mul_ps(sumStructure, q), _mm256_set1_ps(terms.structure)));
    ToUint16(_mm256_add_ps(_mm256_mul_ps(sumContrast, q), _mm256_set1_ps(32768.0f)), tone[0]);
    ToUint16(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(sumShadow, q), _mm256_set1_ps(terms.shadow)),
                           _mm256_set1_ps(40.96f)),
             tone[1]);
    ToUint16(_mm256_div_ps(sumTarget, _mm256_sub_ps(weight, background)), tone[2]);

    // Reads the source rows directly; the wide path is taken only when the source planes could be
    // locked over the area.
    const __m256 s[3] = {Widen(row.source[0] + i), Widen(row.source[1] + i), Widen(row.source[2] + i)};
    __m256 mixed[3];
    for (int32_t r = 0; r < 3; ++r)
        mixed[r] = _mm256_mul_ps(
            q, _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[3 * r], s[0]), _mm256_mul_ps(m[3 * r + 1], s[1])),
                             _mm256_mul_ps(m[3 * r + 2], s[2])));
    for (int32_t r = 0; r < 3; ++r)
    {
        const __m256 out =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(terms.matrix[r][0]), mixed[0]),
                                        _mm256_mul_ps(_mm256_set1_ps(terms.matrix[r][1]), mixed[1])),
                          _mm256_mul_ps(_mm256_set1_ps(terms.matrix[r][2]), mixed[2]));
        ToUint16(out, colour[r]);
    }
}

} // namespace

// Built with the AVX2 target like the rest of this file, so it must only run where
// WideKernelsAvailable holds, which the caller checks.
void InterpolateGroupWide(const WidePinxRow<uint8_t>& row, int32_t i, uint16_t (&tone)[3][8],
                          uint16_t (&colour)[3][8])
{
    Interpolate(row, i, tone, colour);
}

void InterpolateGroupWide(const WidePinxRow<uint16_t>& row, int32_t i, uint16_t (&tone)[3][8],
                          uint16_t (&colour)[3][8])
{
    Interpolate(row, i, tone, colour);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
