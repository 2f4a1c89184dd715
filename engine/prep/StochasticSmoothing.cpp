/*
 * Turns each smoothing job's rows and areas into a SmoothingBand and runs its member's kernel on
 * it with the pass's offsets.
 */
#include "engine/prep/StochasticSmoothing.h"

#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
using BandKernel = void (*)(const SmoothingBand&, const SmoothingOffsets&, const RowRing&);

void SmoothPass(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow,
                BandKernel kernel)
{
    // rows spans the destination area's columns over the band's rows; e.g. rows 10 to 13 give
    // height 4.
    const qorRect rows = {destinationArea->x, firstRow, destinationArea->width, lastRow - firstRow + 1};
    // Centres are read at the destination's pixels, so those must lie in the source area.
    if (firstRow > lastRow || destinationArea->width <= 0 || !RectContains(sourceArea, &rows))
    {
        // An empty row range, a zero width, or rows reaching outside the source area leave the
        // destination unwritten.
        return;
    }
    // The source area becomes inclusive bounds, right = x + width - 1, which the kernels test taps
    // against.
    const SmoothingBand band = {source,
                                {sourceArea->x, sourceArea->y, sourceArea->x + sourceArea->width - 1,
                                 sourceArea->y + sourceArea->height - 1},
                                destinationArea->x,
                                destinationArea->width,
                                firstRow,
                                lastRow};
    // The offsets depend on the pass alone, so every band of a pass draws the same table.
    kernel(band, DrawSmoothingOffsets(pass), destination);
}
} // namespace

void SmoothPassAnsiC(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                     const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow)
{
    SmoothPass(source, sourceArea, destination, destinationArea, pass, firstRow, lastRow, SmoothBandExtended);
}

void SmoothPassSSE2(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                    const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow)
{
    SmoothPass(source, sourceArea, destination, destinationArea, pass, firstRow, lastRow, SmoothBandSSE2);
}
