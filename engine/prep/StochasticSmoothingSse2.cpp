#include <algorithm>
#include <emmintrin.h>

#include "engine/prep/StochasticSmoothingRows.h"
#include "engine/prep/StochasticSmoothingWide.h"
#include "engine/prep/WideKernels.h"

// The loops over the three planes are unrolled by pragma: GCC 12 keeps them rolled and the groups'
// planes in memory, which cost a third of the kernel's speed.
namespace
{
struct Group
{
    __m128 plane[3];
};

// The three planes of one source row, addressed from the source area's left column.
struct SourceRow
{
    const float* plane[3];
};

__m128 Select(__m128 mask, __m128 ifSet, __m128 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, otherwise));
}

__m128 Abs(__m128 value)
{
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), value);
}

[[gnu::always_inline]] inline Group LoadInside(const SourceRow& row, int32_t offset)
{
    return {{_mm_loadu_ps(row.plane[0] + offset), _mm_loadu_ps(row.plane[1] + offset),
             _mm_loadu_ps(row.plane[2] + offset)}};
}

// Four neighbouring pixels of a source row. A group that reaches past the source area (near a
// border, or a row's last group) is gathered with clamped columns, so that only memory of the area
// is read; the lanes concerned are masked or discarded by the caller.
Group Load(const SourceRow& row, const AreaBounds& area, int32_t column)
{
    if (column >= area.left && column + 3 <= area.right)
    {
        return LoadInside(row, column - area.left);
    }
    int32_t offsets[4];
    for (int32_t lane = 0; lane < 4; ++lane)
    {
        offsets[lane] = std::clamp(column + lane, area.left, area.right) - area.left;
    }
    Group group;
#pragma GCC unroll 3
    for (int32_t p = 0; p < 3; ++p)
    {
        const float* values = row.plane[p];
        group.plane[p] =
            _mm_setr_ps(values[offsets[0]], values[offsets[1]], values[offsets[2]], values[offsets[3]]);
    }
    return group;
}

// One tap of a group: t - (t - c) u with u = d when the tap is used and within the threshold, and
// 1 otherwise, where a tap outside the source area is counted as the centre (t = c). Interior
// groups, all of whose taps lie inside, skip the masks: selecting with every lane set is the tap
// itself, bit for bit, and d where d <= 1 and 1 elsewhere (a NaN included) is min(d, 1).
template <bool Interior>
[[gnu::always_inline]] inline void AddTap(Group& sum, const Group& centre, const Group& loaded, __m128 inside)
{
    const __m128 one = _mm_set1_ps(1.0f);
    Group tap = loaded;
    if constexpr (!Interior)
    {
#pragma GCC unroll 3
        for (int32_t p = 0; p < 3; ++p)
        {
            tap.plane[p] = Select(inside, loaded.plane[p], centre.plane[p]);
        }
    }
    __m128 distance = _mm_add_ps(Abs(_mm_sub_ps(tap.plane[0], centre.plane[0])),
                                 Abs(_mm_sub_ps(tap.plane[1], centre.plane[1])));
    distance = _mm_add_ps(distance, Abs(_mm_sub_ps(tap.plane[2], centre.plane[2])));
    distance = _mm_mul_ps(distance, _mm_set1_ps(kSmoothingDistanceFactor));
    __m128 weight;
    if constexpr (Interior)
    {
        weight = _mm_min_ps(distance, one);
    }
    else
    {
        weight = Select(_mm_and_ps(inside, _mm_cmple_ps(distance, one)), distance, one);
    }
#pragma GCC unroll 3
    for (int32_t p = 0; p < 3; ++p)
    {
        const __m128 pulled = _mm_mul_ps(_mm_sub_ps(tap.plane[p], centre.plane[p]), weight);
        sum.plane[p] = _mm_add_ps(sum.plane[p], _mm_sub_ps(tap.plane[p], pulled));
    }
}
// The group's means: the sum over the centre and the 16 taps, divided by 17; of a group that
// reaches past the band's columns, only the lanes within them.
void StoreGroup(const Group& sum, float* const (&out)[3], int32_t offset, int32_t width)
{
    const int32_t lanes = width - offset;
#pragma GCC unroll 3
    for (int32_t p = 0; p < 3; ++p)
    {
        const __m128 mean = _mm_mul_ps(sum.plane[p], _mm_set1_ps(1.0f / 17.0f));
        if (lanes >= 4)
        {
            _mm_storeu_ps(out[p] + offset, mean);
            continue;
        }
        alignas(16) float values[4];
        _mm_store_ps(values, mean);
        std::copy_n(values, lanes, out[p] + offset);
    }
}
} // namespace

// Groups whose taps all lie inside take a branch-free loop.
// Per pass and thread 148 to 162M pixels/s with the AVX2 groups, 78 to 80M without, portable 9.8M
// (engine_prep_bench SmoothingPass/kernels:3).
void SmoothBandSSE2(const SmoothingBand& band, const SmoothingOffsets& offsets, const RowRing& destination)
{
    const AreaBounds& area = band.sourceArea;
    const __m128 allLanes = _mm_castsi128_ps(_mm_set1_epi32(-1));
    const __m128 areaLeft = _mm_set1_ps(float(area.left));
    const __m128 areaRight = _mm_set1_ps(float(area.right));
    const int32_t end = band.destinationLeft + band.destinationWidth;

    // Groups whose taps all lie within the area's columns need no column masks.
    int32_t smallestDx = 0;
    int32_t largestDx = 0;
    for (const SmoothingOffset& offset : offsets)
    {
        smallestDx = std::min(smallestDx, offset.dx);
        largestDx = std::max(largestDx, offset.dx);
    }
    const auto rowOf = [&](int32_t y)
    {
        return SourceRow{{band.source.At(0, area.left, y), band.source.At(1, area.left, y),
                          band.source.At(2, area.left, y)}};
    };
    // A tap's column from the group's, counted from the area's left column.
    int32_t tapShift[kSmoothingTapCount];
    for (int32_t i = 0; i < kSmoothingTapCount; ++i)
    {
        tapShift[i] = -offsets[i].dx - area.left;
    }

    // Groups of eight whose taps all lie inside, where the processor has AVX2: they begin at or
    // after firstWideStart and at or before lastWideStart.
    const bool wide = WideKernelsAvailable();
    const int32_t firstWideStart = area.left + largestDx;
    const int32_t lastWideStart = std::min(area.right + smallestDx - 7, end - 8);
    WideSmoothingRow wideRow{};
    wideRow.areaLeft = area.left;
    wideRow.destinationLeft = band.destinationLeft;
    std::copy(std::begin(tapShift), std::end(tapShift), wideRow.tapShift);

    // Written straight to the destination's rows: copying each row from a row of its own took 5 % of
    // a full-resolution miss's processor time (perf on Process24MP, SSE2, all threads).
    for (int32_t y = band.firstRow; y <= band.lastRow; ++y)
    {
        float* const out[3] = {destination.At(0, band.destinationLeft, y),
                               destination.At(1, band.destinationLeft, y),
                               destination.At(2, band.destinationLeft, y)};
        const SourceRow centreRow = rowOf(y);
        bool tapRowInside[kSmoothingTapCount];
        bool allTapRowsInside = true;
        SourceRow tapRows[kSmoothingTapCount];
        for (int32_t i = 0; i < kSmoothingTapCount; ++i)
        {
            const int32_t tapY = y - offsets[i].dy;
            tapRowInside[i] = tapY >= area.top && tapY <= area.bottom;
            allTapRowsInside = allTapRowsInside && tapRowInside[i];
            tapRows[i] = rowOf(std::clamp(tapY, area.top, area.bottom));
        }
        const bool wideRowRuns = wide && allTapRowsInside;
        if (wideRowRuns)
        {
            for (int32_t p = 0; p < 3; ++p)
            {
                wideRow.centre[p] = centreRow.plane[p];
                wideRow.out[p] = out[p];
                for (int32_t i = 0; i < kSmoothingTapCount; ++i)
                {
                    wideRow.taps[i][p] = tapRows[i].plane[p];
                }
            }
        }
        for (int32_t x = band.destinationLeft; x < end; x += 4)
        {
            if (wideRowRuns && x >= firstWideStart && x <= lastWideStart)
            {
                // The run of wide groups; the group after it, if any, goes on below.
                x = SmoothInteriorGroupsWide(wideRow, x, lastWideStart);
                if (x >= end)
                {
                    break;
                }
            }
            const bool interior = x - largestDx >= area.left && x + 3 - smallestDx <= area.right;
            const Group centre = Load(centreRow, area, x);
            Group sum = centre;
            if (interior && allTapRowsInside)
            {
                // Most groups: every tap inside, no mask and no test per tap.
                for (int32_t i = 0; i < kSmoothingTapCount; ++i)
                {
                    AddTap<true>(sum, centre, LoadInside(tapRows[i], x + tapShift[i]), allLanes);
                }
                StoreGroup(sum, out, x - band.destinationLeft, band.destinationWidth);
                continue;
            }
            const __m128 columns = _mm_setr_ps(float(x), float(x + 1), float(x + 2), float(x + 3));
            for (int32_t i = 0; i < kSmoothingTapCount; ++i)
            {
                if (!tapRowInside[i])
                {
// t - (t - c) * 1 with t = c: the centre's value, exactly.
#pragma GCC unroll 3
                    for (int32_t p = 0; p < 3; ++p)
                    {
                        sum.plane[p] = _mm_add_ps(sum.plane[p], centre.plane[p]);
                    }
                    continue;
                }
                const int32_t tapX = x - offsets[i].dx;
                if (interior)
                {
                    AddTap<true>(sum, centre, LoadInside(tapRows[i], tapX - area.left), allLanes);
                    continue;
                }
                const __m128 tapColumns = _mm_sub_ps(columns, _mm_set1_ps(float(offsets[i].dx)));
                const __m128 inside =
                    _mm_and_ps(_mm_cmpge_ps(tapColumns, areaLeft), _mm_cmple_ps(tapColumns, areaRight));
                AddTap<false>(sum, centre, Load(tapRows[i], area, tapX), inside);
            }
            StoreGroup(sum, out, x - band.destinationLeft, band.destinationWidth);
        }
    }
}
