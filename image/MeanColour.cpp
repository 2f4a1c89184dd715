#include "image/MeanColour.h"

#include "image/PixelCursors.h"

#include <algorithm>
#include <cmath>

namespace
{

template <typename Cursor>
void SumSquare(const _qorImage* image, const qorPoint* centre, int32_t radius, int64_t sums[3])
{
    const int32_t side = 2 * radius + 1;
    const qorRect square{centre->x - radius, centre->y - radius, side, side};
    // A gray image has one plane: read it for all three rather than past its memory.
    const int32_t lastPlane = std::min(image->channels, 3) - 1;
    Cursor cursor;
    cursor.Begin(image, &square);
    for (int32_t row = 0; row < side; ++row)
    {
        cursor.MoveTo(square.x, square.y + row);
        for (int32_t i = 0; i < side; ++i)
        {
            for (int32_t plane = 0; plane < 3; ++plane)
                sums[plane] += cursor.Get(std::min(plane, lastPlane));
            cursor.Advance();
        }
    }
    cursor.End();
}

} // namespace

int32_t SampleMeanColour(const _qorImage* image, const qorPoint* centre, double radius, double* out)
{
    // A radius from outside cannot make the square any larger than the callers ever ask for.
    const double bounded =
        std::isnan(radius) ? 0.0 : std::clamp(radius, 0.0, double(kLargestMeanColourRadius));
    const auto r = static_cast<int32_t>(std::trunc(bounded));
    const int64_t side = 2 * int64_t{r} + 1;
    // A square wholly outside the image reads one edge pixel wherever it lies: moving its centre
    // next to the image keeps the square's corners inside the integers.
    const qorPoint near{std::clamp(centre->x, -(r + 1), image->width + r),
                        std::clamp(centre->y, -(r + 1), image->height + r)};
    int64_t sums[3] = {0, 0, 0};
    int64_t fullScale = 255;
    if (BytesPerSample(image) == 2)
    {
        SumSquare<PixelCursor3x16Ansi>(image, &near, r, sums);
        fullScale = 65535;
    }
    else
        SumSquare<PixelCursor3x8Ansi>(image, &near, r, sums);
    const int64_t divisor = side * side * fullScale;
    for (int32_t plane = 0; plane < 3; ++plane)
        out[plane] = static_cast<double>(sums[plane]) / static_cast<double>(divisor);
    return 0;
}
