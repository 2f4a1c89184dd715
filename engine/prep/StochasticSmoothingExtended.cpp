/*
 * Computes the portable smoothing band in double precision. SmoothPixel averages a destination
 * pixel with up to 16 taps, each blended towards the centre by its colour distance; a tap whose
 * row or column falls outside the source area is skipped and left out of the divisor.
 * SmoothBandExtended resolves the centre row and the 16 tap rows once per destination row, then
 * writes the three planes of each pixel.
 */
#include <cmath>
#include <vector>

#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
// The three planes of one source row, addressed from the source area's left column; null when the
// row lies outside the source area.
struct SourceRow
{
    const float* plane[3];
};

struct Pixel
{
    float plane[3];
};

Pixel Read(const SourceRow& row, int32_t offset)
{
    return {{row.plane[0][offset], row.plane[1][offset], row.plane[2][offset]}};
}

Pixel SmoothPixel(const SourceRow& centreRow, const SourceRow (&tapRows)[kSmoothingTapCount],
                  const SmoothingOffsets& offsets, const AreaBounds& area, int32_t x)
{
    const Pixel centre = Read(centreRow, x - area.left);
    Pixel sum = centre;
    int32_t counted = 1;
    for (int32_t i = 0; i < kSmoothingTapCount; ++i)
    {
        // A tap at offset dx reads column x - dx; e.g. x 100 and dx 28 read column 72.
        const int32_t tapX = x - offsets[i].dx;
        if (tapRows[i].plane[0] == nullptr || tapX < area.left || tapX > area.right)
        {
            continue; // outside the source area: not counted
        }
        const Pixel tap = Read(tapRows[i], tapX - area.left);
        double distance = 0.0;
        for (int32_t p = 0; p < 3; ++p)
        {
            distance += std::fabs(double(tap.plane[p]) - double(centre.plane[p]));
        }
        distance *= double(kSmoothingDistanceFactor);
        ++counted;
        for (int32_t p = 0; p < 3; ++p)
        {
            // Beyond the threshold the tap adds the centre's own value, yet still counts towards
            // the divisor.
            if (distance > 1.0)
            {
                sum.plane[p] += centre.plane[p];
            }
            else
            {
                // At distance d the tap adds t - (t - c) d: d 0 gives t, d 1 gives c; e.g. t 10, c
                // 6, d 0.25 give 9.
                const double t = tap.plane[p];
                sum.plane[p] =
                    static_cast<float>(double(sum.plane[p]) + (t - (t - double(centre.plane[p])) * distance));
            }
        }
    }
    // counted is 1 plus the taps used, so 17 when all lie inside.
    const double reciprocal = 1.0 / counted;
    for (float& value : sum.plane)
    {
        value = static_cast<float>(double(value) * reciprocal);
    }
    return sum;
}
} // namespace

void SmoothBandExtended(const SmoothingBand& band, const SmoothingOffsets& offsets,
                        const RowRing& destination)
{
    const AreaBounds& area = band.sourceArea;
    const auto rowOf = [&](int32_t y)
    {
        // A row outside the area yields null planes, which SmoothPixel skips.
        if (y < area.top || y > area.bottom)
        {
            return SourceRow{};
        }
        return SourceRow{{band.source.At(0, area.left, y), band.source.At(1, area.left, y),
                          band.source.At(2, area.left, y)}};
    };
    for (int32_t y = band.firstRow; y <= band.lastRow; ++y)
    {
        float* const out[3] = {destination.At(0, band.destinationLeft, y),
                               destination.At(1, band.destinationLeft, y),
                               destination.At(2, band.destinationLeft, y)};
        const SourceRow centreRow = rowOf(y);
        SourceRow tapRows[kSmoothingTapCount];
        for (int32_t i = 0; i < kSmoothingTapCount; ++i)
        {
            // A tap's row depends on its dy alone, so it is resolved once per row rather than once
            // per pixel.
            tapRows[i] = rowOf(y - offsets[i].dy);
        }
        for (int32_t i = 0; i < band.destinationWidth; ++i)
        {
            const Pixel smoothed = SmoothPixel(centreRow, tapRows, offsets, area, band.destinationLeft + i);
            for (int32_t p = 0; p < 3; ++p)
            {
                out[p][i] = smoothed.plane[p];
            }
        }
    }
}
