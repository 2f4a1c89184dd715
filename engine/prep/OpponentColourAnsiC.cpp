/*
 * Holds the portable row kernels. They work one pixel at a time in double precision. An 8-bit
 * sample is first widened by 257, so that both depths share the 0 .. 65535 scale.
 */
#include "engine/prep/OpponentColourRows.h"

namespace opponent
{
namespace
{
// Brings a sample to 0 .. 65535: an 8-bit v becomes the two bytes v and v, that is v * 257.
double FullScale(uint8_t sample)
{
    // Example: 255 becomes 65535 and 128 becomes 32896.
    return sample * 257.0;
}
double FullScale(uint16_t sample)
{
    return sample;
}

template <typename Sample>
void ConvertIn(const Sample* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const double p0 = FullScale(source[0][i]);
        const double p1 = FullScale(source[1][i]);
        const double p2 = FullScale(source[2][i]);
        // Each float weight is promoted to double before its product, so a pixel is rounded to
        // float only once per output. Example: gray 65535 on every plane gives a Y of about 1.021
        // * 65535, or about 66911. Cb and Cr come out near zero, because their weights sum to
        // zero.
        destination[0][i] =
            static_cast<float>(double(kYFromP0) * p0 + double(kYFromP1) * p1 + double(kYFromP2) * p2);
        destination[1][i] =
            static_cast<float>(double(kCbFromP0) * p0 + double(kCbFromP1) * p1 + double(kCbFromP2) * p2);
        destination[2][i] =
            static_cast<float>(double(kCrFromP0) * p0 + double(kCrFromP1) * p1 + double(kCrFromP2) * p2);
    }
}
} // namespace

void ConvertInRowAnsiC(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ConvertIn(source, destination, count);
}

void ConvertInRowAnsiC(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ConvertIn(source, destination, count);
}

void ConvertOutRowAnsiC(const float* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // O2 and O3 depend on chroma alone. For the gray above (Cb = Cr = 0), O1 = 1.4691 * 66911,
        // about 98300, which is (R + G + B) / 2.
        const double y = source[0][i];
        const double cb = source[1][i];
        const double cr = source[2][i];
        destination[0][i] =
            static_cast<float>(double(kO1FromY) * y + double(kO1FromCb) * cb + double(kO1FromCr) * cr);
        destination[1][i] = static_cast<float>(double(kO2FromCb) * cb + double(kO2FromCr) * cr);
        destination[2][i] = static_cast<float>(double(kO3FromCb) * cb + double(kO3FromCr) * cr);
    }
}
} // namespace opponent
