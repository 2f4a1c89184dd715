#pragma once

#include <vector>

#include "engine/BilateralGrid.h"
#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/JoinedInterpolationRows.h"
#include "engine/prep/RowWriters.h"
#include "engine/prep/SourceRows.h"

// One band job of the joined interpolation, whatever computes its rows: Reader is made once per band
// from the grid, the area, the factor and the band's rows, and reads back one row of pixels at a time
// (Row(source planes, out, y)). Always 0, the jobs' result.
template <typename Sample, typename Reader>
int32_t InterpolateBand(const LSC_joined_interpolation_param& block)
{
    const qorRect& area = *block.area;
    if (block.firstRow > block.lastRow || area.width <= 0 || !HasThreePlanesOf<Sample>(block.source) ||
        BytesPerSample(block.destination) != 2)
    {
        return 0;
    }
    const qorRect rows = {area.x, block.firstRow, area.width, block.lastRow - block.firstRow + 1};
    SourceRows<Sample> in(block.source, rows);
    const BilateralGridGeometry& geometry = *block.geometry;
    const JoinedGridView grid = {block.means,      block.columnCentres, block.rowCentres,
                                 block.weights,    block.columnCells,   block.rowCells,
                                 geometry.columns, geometry.width,      geometry.height};
    Reader reader(grid, area, block.factor, block.firstRow, block.lastRow);
    std::vector<uint16_t> readBack(std::size_t(area.width));
    PixelWriter1x16Ansi writer;
    writer.Begin(block.destination, &rows);
    for (int32_t y = block.firstRow; y <= block.lastRow; ++y)
    {
        const Sample* planes[3];
        in.Row(y, planes);
        const Sample* const samples[3] = {planes[0], planes[1], planes[2]};
        reader.Row(samples, readBack.data(), y);
        PutPlaneRow(writer, area.x, y, readBack.data(), area.width);
    }
    writer.End();
    return 0;
}
