#include <cmath>

#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
struct Pixel
{
    float plane[3];
};

Pixel Read(const FloatPlanes& planes, int32_t column, int32_t row)
{
    return {{*planes.At(0, column, row), *planes.At(1, column, row), *planes.At(2, column, row)}};
}

Pixel SmoothPixel(const SmoothingBand& band, const SmoothingOffsets& offsets, int32_t x, int32_t y)
{
    const Pixel centre = Read(band.source, x, y);
    Pixel sum = centre;
    int32_t counted = 1;
    for (const SmoothingOffset& offset : offsets)
    {
        const int32_t tapX = x - offset.dx;
        const int32_t tapY = y - offset.dy;
        if (!band.sourceArea.Contains(tapX, tapY))
        {
            continue;
        }
        const Pixel tap = Read(band.source, tapX, tapY);
        double distance = 0.0;
        for (int32_t p = 0; p < 3; ++p)
        {
            distance += std::fabs(double(tap.plane[p]) - double(centre.plane[p]));
        }
        distance *= double(kSmoothingDistanceFactor);
        ++counted;
        for (int32_t p = 0; p < 3; ++p)
        {
            if (distance > 1.0)
            {
                sum.plane[p] += centre.plane[p];
            }
            else
            {
                const double t = tap.plane[p];
                sum.plane[p] =
                    static_cast<float>(double(sum.plane[p]) + (t - (t - double(centre.plane[p])) * distance));
            }
        }
    }
    const double reciprocal = 1.0 / counted;
    for (float& value : sum.plane)
    {
        value = static_cast<float>(double(value) * reciprocal);
    }
    return sum;
}
} // namespace

void SmoothBandExtended(const SmoothingBand& band, const SmoothingOffsets& offsets)
{
    const int32_t end = band.destinationLeft + band.destinationWidth;
    for (int32_t y = band.firstRow; y <= band.lastRow; ++y)
    {
        float* const row[3] = {band.destination.At(0, band.destinationLeft, y),
                               band.destination.At(1, band.destinationLeft, y),
                               band.destination.At(2, band.destinationLeft, y)};
        for (int32_t x = band.destinationLeft; x < end; ++x)
        {
            const Pixel smoothed = SmoothPixel(band, offsets, x, y);
            for (int32_t p = 0; p < 3; ++p)
            {
                row[p][x - band.destinationLeft] = smoothed.plane[p];
            }
        }
    }
}
