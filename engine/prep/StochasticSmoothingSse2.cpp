#include <algorithm>
#include <emmintrin.h>

#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
struct Group
{
    __m128 plane[3];
};

__m128 Select(__m128 mask, __m128 ifSet, __m128 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, otherwise));
}

__m128 Abs(__m128 value)
{
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), value);
}

// Four neighbouring pixels of one row of the source. Groups that reach past the source area (near a
// border, or the row's last group) are gathered with clamped columns, so that only memory of the
// area is read; the lanes concerned are masked or discarded by the caller.
Group Load(const FloatPlanes& source, const AreaBounds& area, int32_t column, int32_t row)
{
    Group group;
    if (column >= area.left && column + 3 <= area.right)
    {
        for (int32_t p = 0; p < 3; ++p)
        {
            group.plane[p] = _mm_loadu_ps(source.At(p, column, row));
        }
        return group;
    }
    int32_t clamped[4];
    for (int32_t lane = 0; lane < 4; ++lane)
    {
        clamped[lane] = std::clamp(column + lane, area.left, area.right);
    }
    for (int32_t p = 0; p < 3; ++p)
    {
        group.plane[p] = _mm_setr_ps(*source.At(p, clamped[0], row), *source.At(p, clamped[1], row),
                                     *source.At(p, clamped[2], row), *source.At(p, clamped[3], row));
    }
    return group;
}

void Store(const FloatPlanes& destination, int32_t column, int32_t row, const Group& group, int32_t lanes)
{
    for (int32_t p = 0; p < 3; ++p)
    {
        float* target = destination.At(p, column, row);
        if (lanes == 4)
        {
            _mm_storeu_ps(target, group.plane[p]);
            continue;
        }
        alignas(16) float staged[4];
        _mm_store_ps(staged, group.plane[p]);
        std::copy(staged, staged + lanes, target);
    }
}
} // namespace

void SmoothBandSSE2(const SmoothingBand& band, const SmoothingOffsets& offsets)
{
    const AreaBounds& area = band.sourceArea;
    const __m128 distanceFactor = _mm_set1_ps(kSmoothingDistanceFactor);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 oneSeventeenth = _mm_set1_ps(1.0f / 17.0f);
    const __m128 areaLeft = _mm_set1_ps(float(area.left));
    const __m128 areaRight = _mm_set1_ps(float(area.right));
    const int32_t end = band.destinationLeft + band.destinationWidth;

    for (int32_t y = band.firstRow; y <= band.lastRow; ++y)
    {
        bool tapRowInside[kSmoothingTapCount];
        for (int32_t i = 0; i < kSmoothingTapCount; ++i)
        {
            const int32_t tapY = y - offsets[i].dy;
            tapRowInside[i] = tapY >= area.top && tapY <= area.bottom;
        }
        for (int32_t x = band.destinationLeft; x < end; x += 4)
        {
            const Group centre = Load(band.source, area, x, y);
            Group sum = centre;
            const __m128 columns = _mm_setr_ps(float(x), float(x + 1), float(x + 2), float(x + 3));
            for (int32_t i = 0; i < kSmoothingTapCount; ++i)
            {
                if (!tapRowInside[i])
                {
                    // t - (t - c) * 1 with t = c: the centre's value, exactly.
                    for (int32_t p = 0; p < 3; ++p)
                    {
                        sum.plane[p] = _mm_add_ps(sum.plane[p], centre.plane[p]);
                    }
                    continue;
                }
                const __m128 tapColumns = _mm_sub_ps(columns, _mm_set1_ps(float(offsets[i].dx)));
                const __m128 inside =
                    _mm_and_ps(_mm_cmpge_ps(tapColumns, areaLeft), _mm_cmple_ps(tapColumns, areaRight));
                const Group loaded = Load(band.source, area, x - offsets[i].dx, y - offsets[i].dy);
                Group tap;
                for (int32_t p = 0; p < 3; ++p)
                {
                    tap.plane[p] = Select(inside, loaded.plane[p], centre.plane[p]);
                }
                __m128 distance = _mm_add_ps(Abs(_mm_sub_ps(tap.plane[0], centre.plane[0])),
                                             Abs(_mm_sub_ps(tap.plane[1], centre.plane[1])));
                distance = _mm_add_ps(distance, Abs(_mm_sub_ps(tap.plane[2], centre.plane[2])));
                distance = _mm_mul_ps(distance, distanceFactor);
                const __m128 weight = Select(_mm_and_ps(inside, _mm_cmple_ps(distance, one)), distance, one);
                for (int32_t p = 0; p < 3; ++p)
                {
                    const __m128 pulled = _mm_mul_ps(_mm_sub_ps(tap.plane[p], centre.plane[p]), weight);
                    sum.plane[p] = _mm_add_ps(sum.plane[p], _mm_sub_ps(tap.plane[p], pulled));
                }
            }
            for (__m128& value : sum.plane)
            {
                value = _mm_mul_ps(value, oneSeventeenth);
            }
            Store(band.destination, x, y, sum, std::min(4, end - x));
        }
    }
}
