/*
 * Computes the pinx maps for one band four pixels at a time, and hands groups of eight to
 * InterpolateGroupWide when the SSE2 member may use AVX2. InterpolateRowsVector opens a PinxBand
 * and copies the active handles into one array. It keeps per-point terms and weights in vectors
 * that every group reuses. Each row first moves the band's writers, then fills the brightness and
 * structure rows in place and feeds the tone and colour writers in column order. PutEight lets the
 * wide groups use the same four-sample writers.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

#include "engine/passes/PinxBand.h"
#include "engine/passes/PinxWide.h"
#include "engine/passes/VectorLanes.h"
#include "engine/prep/WideKernels.h"

// Eight pixels' samples through a writer that takes four at a time.
template <typename Writer> void PutEight(Writer& writer, const uint16_t (&values)[3][8])
{
    // Two halves of four, lanes 0 to 3 and then 4 to 7, so the writer receives the eight pixels in
    // column order; the copy is needed because PutFour takes a [3][4] array.
    for (int32_t half = 0; half < 8; half += 4)
    {
        uint16_t four[3][4];
        for (int32_t plane = 0; plane < 3; ++plane)
            std::memcpy(four[plane], values[plane] + half, sizeof(four[plane]));
        writer.PutFour(four);
    }
}

// The SSE and SSE2 pinx members: four neighbouring pixels per step, every handle field loaded as
// four equal lanes, the two weight divisions replaced by the reciprocal estimate (not refined).
// Traits give the source cursor of each depth, the 16-bit writer, the float-to-16-bit conversion
// (truncating and saturating), the widening of four source samples to the 16-bit scale and whether
// the Prep rows are prefetched.
template <typename Traits, typename SourceCursor>
void InterpolateRowsVector(const PinxShared& shared,
                           const pinx_loop_params<typename Traits::Implementation>& block)
{
    using Handle = KernelHandle<typename Traits::Implementation>;
    // An empty band returns before any image is opened or any row is written.
    if (block.last_row < block.first_row)
        return;
    const PinxGlobalTerms terms = DerivePinxGlobalTerms(shared.globals);
    PinxBand<SourceCursor, typename Traits::Writer16> band(block);
    // If any of the Prep, brightness or structure planes could not be locked, nothing of the band
    // is written.
    if (!band.Valid())
        return;
    using Sample = typename SourceCursor::SampleType;
    // The active points side by side, read in order by every pixel.
    std::vector<Handle> handles(size_t(shared.activeCount));
    // activePoints holds indices into the aligned handle array; copying those records makes the
    // inner point loops walk consecutive handles.
    for (int32_t a = 0; a < shared.activeCount; ++a)
        handles[size_t(a)] = block.handles->aligned[shared.activePoints[a]];
    const qorRect& area = block.area;
    // Straight from the rows when one tile of the source holds the kernel area; otherwise through
    // the band's cursor, which finds the tile of each row.
    LockedPlanes<const Sample> sourcePlanes(block.call->src, area, qorLockRead);
    // When this lock fails, the band reads its source through band.source instead, and the wide
    // path is not taken.
    const bool direct = sourcePlanes.Valid();
    const __m128 background = _mm_set1_ps(kBackgroundWeight);
    const __m128 zero = _mm_setzero_ps();
    const __m128 laneOffsets = _mm_setr_ps(0, 1, 2, 3);
    // Each point's four weights of the current group, written by the first point loop and read
    // back by the separate matrix loop.
    std::vector<nVector<float, typename Traits::Implementation>> weights(size_t(shared.activeCount));
    std::vector<PinxPointTerms> pointTerms(size_t(shared.activeCount));
    // The target term depends only on the point, so brightness + c0 is summed once per band rather
    // than once per pixel.
    for (int32_t a = 0; a < shared.activeCount; ++a)
        pointTerms[size_t(a)].target =
            _mm_add_ps(Lanes(handles[size_t(a)].brightness), Lanes(handles[size_t(a)].c0));
    // The SSE2 member's groups of eight run in AVX2 lanes where the processor has them, on source
    // rows addressed directly.
    const bool wide = Traits::wide && direct && WideKernelsAvailable();
    // Eight floats per point, the wide groups' counterpart of weights; the vector is empty when
    // the wide path is off.
    std::vector<float> wideWeights(wide ? 8 * size_t(shared.activeCount) : 0);
    for (int32_t y = block.first_row; y <= block.last_row; ++y)
    {
        // An abort ends the band at a row boundary; the rows from y on are left unwritten.
        if (shared.host->checkabort(shared.host))
            break;
        // Must come before any Put of the row: the cursor and both writers start at (area.x, y),
        // and every group then writes its pixels in order.
        band.StartRow(y);
        const float* prep[3];
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            prep[plane] = band.prep.Planes().At(plane, area.x, y);
            if constexpr (Traits::prefetch)
                _mm_prefetch(reinterpret_cast<const char*>(prep[plane]), _MM_HINT_NTA);
        }
        const Sample* sourceRows[3] = {};
        if (direct)
            for (int32_t plane = 0; plane < 3; ++plane)
                sourceRows[plane] = sourcePlanes.Planes().At(plane, area.x, y);
        float* brightnessRow = band.brightness.Planes().At(0, area.x, y);
        float* structureRow = band.structure.Planes().At(0, area.x, y);
        const __m128 ys = _mm_set1_ps(static_cast<float>(y));
        // dy depends only on the row, so its square is computed once per point per row instead of
        // once per pixel.
        for (int32_t a = 0; a < shared.activeCount; ++a)
        {
            const __m128 dy = _mm_sub_ps(ys, Lanes(handles[size_t(a)].y));
            pointTerms[size_t(a)].dySquared = _mm_mul_ps(dy, dy);
        }
        int32_t i = 0;
        if constexpr (Traits::wide)
            if (wide)
            {
                const WidePinxRow<Sample> wideRow{handles.data(),
                                                  pointTerms.data(),
                                                  shared.activeCount,
                                                  &terms,
                                                  {prep[0], prep[1], prep[2]},
                                                  {sourceRows[0], sourceRows[1], sourceRows[2]},
                                                  brightnessRow,
                                                  structureRow,
                                                  area.x,
                                                  wideWeights.data()};
                // Only whole groups of eight; the leftover columns, fewer than eight, fall through
                // to the four-lane loop with i where this loop stopped.
                for (; i + 8 <= area.width; i += 8)
                {
                    uint16_t tone[3][8], colour[3][8];
                    InterpolateGroupWide(wideRow, i, tone, colour);
                    PutEight(band.tone, tone);
                    PutEight(band.colour, colour);
                }
            }
        for (; i < area.width; i += 4)
        {
            // count is 4 except at a row's end. For a width of 10, the groups start at 0, 4 and 8
            // with counts 4, 4 and 2. With the wide path, there is one group of eight, then 8 with
            // count 2.
            const int32_t count = area.width - i < 4 ? area.width - i : 4;
            const __m128 xs = _mm_add_ps(_mm_set1_ps(static_cast<float>(area.x + i)), laneOffsets);
            const __m128 p0 = LoadLanes(prep[0] + i, count);
            const __m128 p1 = LoadLanes(prep[1] + i, count);
            const __m128 p2 = LoadLanes(prep[2] + i, count);
            // The total weight starts at kBackgroundWeight, which keeps it above zero when every
            // point's weight is tiny; the matrix sums start at the same weight on their diagonal,
            // so the background counts as an identity matrix.
            __m128 weight = background;
            __m128 sumBrightness = zero, sumContrast = zero, sumStructure = zero, sumShadow = zero,
                   sumTarget = zero;
            for (int32_t a = 0; a < shared.activeCount; ++a)
            {
                const Handle& h = handles[size_t(a)];
                const PinxPointTerms& t = pointTerms[size_t(a)];
                // For each point and lane, distance = |p0 - c0| lightnessScale + d distanceScale +
                // (|p1 - c1| + |p2 - c2|) chromaScale + bias, where d is the pixel's Euclidean
                // distance from the point. The weight is the estimated reciprocal of the distance
                // cubed, so doubling the distance divides the weight by about 8.
                const __m128 dx = _mm_sub_ps(xs, Lanes(h.x));
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), t.dySquared));
                const __m128 chroma = _mm_add_ps(AbsoluteLanes(_mm_sub_ps(p1, Lanes(h.c1))),
                                                 AbsoluteLanes(_mm_sub_ps(p2, Lanes(h.c2))));
                __m128 distance =
                    _mm_mul_ps(AbsoluteLanes(_mm_sub_ps(p0, Lanes(h.c0))), Lanes(h.lightnessScale));
                distance = _mm_add_ps(distance, _mm_mul_ps(d, Lanes(h.distanceScale)));
                distance = _mm_add_ps(distance, _mm_mul_ps(chroma, Lanes(h.chromaScale)));
                distance = _mm_add_ps(distance, Lanes(h.bias));
                const __m128 w = _mm_rcp_ps(_mm_mul_ps(_mm_mul_ps(distance, distance), distance));
                _mm_store_ps(weights[size_t(a)].lane, w);
                weight = _mm_add_ps(weight, w);
                sumBrightness = _mm_add_ps(sumBrightness, _mm_mul_ps(w, Lanes(h.brightness)));
                sumContrast = _mm_add_ps(sumContrast, _mm_mul_ps(w, Lanes(h.contrast)));
                sumStructure = _mm_add_ps(sumStructure, _mm_mul_ps(w, Lanes(h.structure)));
                sumShadow = _mm_add_ps(sumShadow, _mm_mul_ps(w, Lanes(h.shadow)));
                sumTarget = _mm_add_ps(sumTarget, _mm_mul_ps(w, t.target));
            }
            // The matrix sums in a loop of their own: with the sums above they outnumber the
            // registers, and spilled they cost a fifth of the pass.
            __m128 m[9] = {background, zero, zero, zero, background, zero, zero, zero, background};
            for (int32_t a = 0; a < shared.activeCount; ++a)
            {
                const Handle& h = handles[size_t(a)];
                const __m128 w = Lanes(weights[size_t(a)]);
#pragma GCC unroll 9
                for (int32_t e = 0; e < 9; ++e)
                    m[e] = _mm_add_ps(m[e], _mm_mul_ps(w, Lanes(h.matrix[e])));
            }
            // q is the estimated reciprocal of the total weight, background included, so each sum
            // times q is a weighted mean that the background pulls slightly towards zero.
            const __m128 q = _mm_rcp_ps(weight);
            StoreLanes(brightnessRow + i,
                       _mm_add_ps(_mm_mul_ps(sumBrightness, q), _mm_set1_ps(terms.brightness)), count);
            StoreLanes(structureRow + i,
                       _mm_add_ps(_mm_mul_ps(sumStructure, q), _mm_set1_ps(terms.structure)), count);

            alignas(16) uint16_t tone[3][4];
            // Contrast is stored around 32768: a weighted mean of 0 writes 32768, and ToUint16
            // truncates and saturates to the range 0 to 65535.
            Traits::ToUint16(_mm_add_ps(_mm_mul_ps(sumContrast, q), _mm_set1_ps(32768.0f)), tone[0]);
            // Shadow is (mean + H_g) times 40.96; with a mean of 0 and a global shadow of 0, H_g
            // is 200 and the sample is 8192.
            Traits::ToUint16(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(sumShadow, q), _mm_set1_ps(terms.shadow)),
                                        _mm_set1_ps(40.96f)),
                             tone[1]);
            // The target divides exactly by the points' weight alone, with the background taken
            // out, so it is the weighted mean of brightness + c0 over the points.
            Traits::ToUint16(_mm_div_ps(sumTarget, _mm_sub_ps(weight, background)), tone[2]);

            __m128 s[3];
            // Direct rows widen count samples per plane at once; otherwise each pixel is read from
            // the cursor and the cursor advanced count times, which leaves it on the next group's
            // first pixel.
            if (direct)
                for (int32_t plane = 0; plane < 3; ++plane)
                    s[plane] = Traits::Widen(sourceRows[plane] + i, count);
            else
            {
                alignas(16) float source[3][4] = {};
                for (int32_t lane = 0; lane < count; ++lane)
                {
                    for (int32_t plane = 0; plane < 3; ++plane)
                        source[plane][lane] = band.Source(plane);
                    band.source.Advance();
                }
                for (int32_t plane = 0; plane < 3; ++plane)
                    s[plane] = _mm_load_ps(source[plane]);
            }
            __m128 mixed[3];
            // mixed = q M s, the weighted mean of the points' matrices and the background identity
            // applied to the source sample; with no active points, M is background times the
            // identity and mixed comes out close to s.
            for (int32_t r = 0; r < 3; ++r)
                mixed[r] = _mm_mul_ps(
                    q, _mm_add_ps(_mm_add_ps(_mm_mul_ps(m[3 * r], s[0]), _mm_mul_ps(m[3 * r + 1], s[1])),
                                  _mm_mul_ps(m[3 * r + 2], s[2])));
            alignas(16) uint16_t colour[3][4];
            for (int32_t r = 0; r < 3; ++r)
            {
                // The global matrix G is applied after the blend: row r of out is G row r times
                // mixed.
                const __m128 out =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(terms.matrix[r][0]), mixed[0]),
                                          _mm_mul_ps(_mm_set1_ps(terms.matrix[r][1]), mixed[1])),
                               _mm_mul_ps(_mm_set1_ps(terms.matrix[r][2]), mixed[2]));
                Traits::ToUint16(out, colour[r]);
            }
            // A full group goes to each writer at once; a partial one goes pixel by pixel, count
            // times, so no pixel past the row's end is written.
            if (count == 4)
            {
                band.tone.PutFour(tone);
                band.colour.PutFour(colour);
                continue;
            }
            for (int32_t lane = 0; lane < count; ++lane)
            {
                band.tone.Put(tone[0][lane], tone[1][lane], tone[2][lane]);
                band.colour.Put(colour[0][lane], colour[1][lane], colour[2][lane]);
            }
        }
    }
}
