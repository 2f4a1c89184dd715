#include "engine/prep/StochasticSmoothing.h"

#include "engine/prep/LockedPlanes.h"
#include "engine/prep/RowWriters.h"
#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
using BandKernel = void (*)(const SmoothingBand&, const SmoothingOffsets&, const SmoothedRowSink&);

using RowStore = void (*)(float* destination, const float* source, int32_t count);

void SmoothPass(const _qorImage* source, _qorImage* destination, const qorRect* sourceArea,
                const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow,
                BandKernel kernel, RowStore store)
{
    if (firstRow > lastRow || destinationArea->width <= 0 || !HasThreePlanesOf<float>(source) ||
        !HasThreePlanesOf<float>(destination))
    {
        return;
    }
    LockedPlanes<float> in(source, *sourceArea, qorLockRead);
    const qorRect rows = {destinationArea->x, firstRow, destinationArea->width, lastRow - firstRow + 1};
    LockedPlanes<float> out(destination, rows, qorLockWrite);
    // Centres are read at the destination's pixels, so those must lie in the source area.
    if (!in.Valid() || !out.Valid() || !RectContains(sourceArea, &rows))
    {
        return;
    }
    const SmoothingBand band = {in.Planes(),
                                {sourceArea->x, sourceArea->y, sourceArea->x + sourceArea->width - 1,
                                 sourceArea->y + sourceArea->height - 1},
                                destinationArea->x,
                                destinationArea->width,
                                firstRow,
                                lastRow};
    kernel(band, DrawSmoothingOffsets(pass),
           [&](int32_t y, const float* const* planes)
           {
               for (int32_t p = 0; p < 3; ++p)
               {
                   store(out.Planes().At(p, band.destinationLeft, y), planes[p], band.destinationWidth);
               }
           });
    _mm_sfence();
}
} // namespace

void SmoothPassAnsiC(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                     const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass,
                     int32_t firstRow, int32_t lastRow)
{
    SmoothPass(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow, SmoothBandExtended,
               CopyRow);
}

// The same values as the portable member, evaluated per pixel alike; written with streaming stores.
void SmoothPassSSE(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                   const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                   int32_t lastRow)
{
    SmoothPass(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow, SmoothBandExtended,
               StreamRow);
}

void SmoothPassSSE2(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                    const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                    int32_t lastRow)
{
    SmoothPass(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow, SmoothBandSSE2,
               StreamRow);
}
