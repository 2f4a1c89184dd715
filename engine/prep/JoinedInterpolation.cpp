/*
 * Builds the band job's block from a built grid and runs the portable band job for 8-bit and
 * 16-bit sources. JoinedInterpolationBlock gathers the grid's array pointers, its geometry, the
 * factor and the band's rows into one block, and JoinedInterpolation8 and JoinedInterpolation16
 * pass that block to InterpolateBand with ScalarReader. That reader hands each row to
 * JoinedInterpolationRow.
 */
#include "engine/prep/JoinedInterpolation.h"

#include "engine/BilateralGrid.h"
#include "engine/prep/JoinedInterpolationBand.h"

namespace
{
// The portable reader, which every set but SSE2 runs.
class ScalarReader
{
public:
    // The last two parameters are the band's first and last rows, which InterpolateBand passes to
    // every reader; this reader ignores them, because each Row call finds that row's weights
    // itself.
    ScalarReader(const JoinedGridView& grid, const qorRect& area, int32_t factor, int32_t, int32_t)
        : grid_(grid), x_(area.x), width_(area.width), factor_(factor)
    {
    }

    template <typename Sample> void Row(const Sample* const (&source)[3], uint16_t* out, int32_t y) const
    {
        JoinedInterpolationRow(source, out, width_, x_, y, factor_, grid_);
    }

private:
    // A reference to the view that InterpolateBand builds before it makes the reader, so the view
    // outlives the reader.
    const JoinedGridView& grid_;
    int32_t x_;
    int32_t width_;
    int32_t factor_;
};
} // namespace

LSC_joined_interpolation_param JoinedInterpolationBlock(const BilateralGrid& grid, const _qorImage* source,
                                                        _qorImage* destination, const qorRect* area,
                                                        int32_t factor, int32_t firstRow, int32_t lastRow)
{
    // The values are aggregate-initialized, so they must follow the struct's field order; spanY
    // fills the one field that no job reads.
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
    return InterpolateBand<uint8_t, ScalarReader>(block);
}

int32_t JoinedInterpolation16(LSC_joined_interpolation_param block)
{
    return InterpolateBand<uint16_t, ScalarReader>(block);
}
