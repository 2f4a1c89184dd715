#pragma once

#include <cstddef>
#include <cstdint>

// The planes of one tile as the passes address them: a sample's place is
// data + plane * planeStride + (row - y) * rowStride + (column - x), strides counted in samples.
// x, y, width and height are the tile's rectangle in image coordinates.
template <typename Sample> struct TilePlanes
{
    Sample* data = nullptr;
    std::ptrdiff_t planeStride = 0;
    std::ptrdiff_t rowStride = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Sample* At(int32_t plane, int32_t column, int32_t row) const
    {
        return data + plane * planeStride + (row - y) * rowStride + (column - x);
    }
};
