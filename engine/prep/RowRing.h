#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/prep/TilePlanes.h"

// Three float planes whose rows lie in a ring of `rows` slots: row y is kept in slot
// (y - origin) mod rows, so that a pass holds only the rows its readers still need rather than whole
// planes. A ring of as many rows as a tile is the tile itself. Columns are addressed from x.
struct RowRing
{
    float* data = nullptr;
    std::ptrdiff_t planeStride = 0; // in samples
    std::ptrdiff_t rowStride = 0;   // in samples
    int32_t x = 0;
    int32_t origin = 0;
    int32_t rows = 1;

    float* At(int32_t plane, int32_t column, int32_t row) const
    {
        // Rows above the origin are only ever addressed, never read; they still map into the ring.
        int32_t slot = (row - origin) % rows;
        slot += slot < 0 ? rows : 0;
        return data + plane * planeStride + slot * rowStride + (column - x);
    }
};

// The rows of a whole tile, which the ring never wraps.
inline RowRing WholeRows(const TilePlanes<float>& planes)
{
    return {planes.data, planes.planeStride, planes.rowStride, planes.x, planes.y, planes.height};
}
