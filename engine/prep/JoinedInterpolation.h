#pragma once

#include <cstdint>

#include "image/ImageRecord.h"

class BilateralGrid;
struct BilateralGridGeometry;

// The block of one joined-interpolation band job (see JoinedInterpolationRows.h): the grid's arrays
// are shared by all jobs and only read. The destination is one 16-bit plane covering area.
struct LSC_joined_interpolation_param
{
    const _qorImage* source;
    _qorImage* destination;
    const qorRect* area;
    const uint16_t* means;
    const int32_t* columnCentres;
    const int32_t* rowCentres;
    const uint16_t* weights;
    int32_t spanY; // not read by the jobs
    const int32_t* columnCells;
    const int32_t* rowCells;
    const BilateralGridGeometry* geometry;
    int32_t factor; // source pixel (x, y) lies at (factor x, factor y) in the grid's image
    int32_t firstRow;
    int32_t lastRow;
};

// The block reading rows firstRow .. lastRow of a built grid back over area into destination.
LSC_joined_interpolation_param JoinedInterpolationBlock(const BilateralGrid& grid, const _qorImage* source,
                                                        _qorImage* destination, const qorRect* area,
                                                        int32_t factor, int32_t firstRow, int32_t lastRow);

// Rows firstRow .. lastRow of the area, for 8-bit and 16-bit sources; always 0. The area, scaled by
// the factor, lies in the image the grid was built from; positions beyond it read its edge cells.
int32_t JoinedInterpolation8(LSC_joined_interpolation_param block);
int32_t JoinedInterpolation16(LSC_joined_interpolation_param block);
// The same samples, a row of five cells at a time.
int32_t JoinedInterpolation8SSE2(LSC_joined_interpolation_param block);
int32_t JoinedInterpolation16SSE2(LSC_joined_interpolation_param block);

using JoinedInterpolationJob = int32_t (*)(LSC_joined_interpolation_param block);
