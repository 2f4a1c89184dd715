#include "engine/prep/JoinedInterpolation.h"

#include <vector>

#include "engine/BilateralGrid.h"
#include "engine/prep/JoinedInterpolationRows.h"
#include "engine/prep/RowWriters.h"
#include "engine/prep/SourceRows.h"

namespace
{
template <typename Sample> void Interpolate(const LSC_joined_interpolation_param& block)
{
    const qorRect& area = *block.area;
    if (block.firstRow > block.lastRow || area.width <= 0 || !HasThreePlanesOf<Sample>(block.source) ||
        BytesPerSample(block.destination) != 2)
    {
        return;
    }
    const qorRect rows = {area.x, block.firstRow, area.width, block.lastRow - block.firstRow + 1};
    SourceRows<Sample> in(block.source, rows);
    const BilateralGridGeometry& geometry = *block.geometry;
    const JoinedGridView grid = {block.means,      block.columnCentres, block.rowCentres,
                                 block.weights,    block.columnCells,   block.rowCells,
                                 geometry.columns, geometry.width,      geometry.height};
    std::vector<uint16_t> readBack(std::size_t(area.width));
    PixelWriter1x16Ansi writer;
    writer.Begin(block.destination, &rows);
    for (int32_t y = block.firstRow; y <= block.lastRow; ++y)
    {
        const Sample* planes[3];
        in.Row(y, planes);
        const Sample* const samples[3] = {planes[0], planes[1], planes[2]};
        JoinedInterpolationRow(samples, readBack.data(), area.width, area.x, y, block.factor, grid);
        PutPlaneRow(writer, area.x, y, readBack.data(), area.width);
    }
    writer.End();
}
} // namespace

LSC_joined_interpolation_param JoinedInterpolationBlock(const BilateralGrid& grid, const _qorImage* source,
                                                        _qorImage* destination, const qorRect* area,
                                                        int32_t factor, int32_t firstRow, int32_t lastRow)
{
    return {source,
            destination,
            area,
            grid.Means().data(),
            grid.ColumnCentres().data(),
            grid.RowCentres().data(),
            grid.Weights().data(),
            grid.SpanY(),
            grid.ColumnCells().data(),
            grid.RowCells().data(),
            &grid.Geometry(),
            factor,
            firstRow,
            lastRow};
}

int32_t JoinedInterpolation8(LSC_joined_interpolation_param block)
{
    Interpolate<uint8_t>(block);
    return 0;
}

int32_t JoinedInterpolation16(LSC_joined_interpolation_param block)
{
    Interpolate<uint16_t>(block);
    return 0;
}
