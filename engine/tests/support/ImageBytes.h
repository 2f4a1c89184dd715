#pragma once

#include <cstdint>
#include <vector>

#include "engine/tests/support/TestImages.h"

namespace enginetest
{

// Every sample of the first planes planes of a one-tile image, row by row: images compare byte
// for byte through these.
inline std::vector<double> AllSamples(const _qorImage* image, int32_t planes = 3)
{
    std::vector<double> samples;
    samples.reserve(size_t(image->width) * image->height * planes);
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            for (int32_t plane = 0; plane < planes; ++plane)
                samples.push_back(SampleAt(image, x, y, plane));
    return samples;
}

} // namespace enginetest
