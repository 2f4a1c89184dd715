/*
 * Samples the full-resolution pattern at every factor-th pixel: 300 x 200 checker blocks at 60 or
 * 180, plus a ripple below 23, so 8-bit values stay within 60 to 202.
 */
#include "bench/engine/BenchPhotograph.h"

namespace enginebench
{

enginetest::ImagePtr Photograph(int32_t bytes, int32_t factor)
{
    return enginetest::MakeRgbImage(kWidth / factor, kHeight / factor, bytes,
                                    [=](int32_t column, int32_t row, int32_t plane)
                                    {
                                        const int32_t x = column * factor, y = row * factor;
                                        const int32_t v = ((x / 300 + y / 200) % 2 ? 180 : 60) +
                                                          (x * 7 + y * 13 + plane * 29) % 23;
                                        // Scaling by 257 maps 8-bit onto 16-bit, for example 60
                                        // becomes 15420.
                                        return bytes == 1 ? v : v * 257;
                                    });
}

} // namespace enginebench
