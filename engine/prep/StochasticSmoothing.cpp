#include "engine/prep/StochasticSmoothing.h"

#include "engine/prep/LockedPlanes.h"
#include "engine/prep/RowWriters.h"
#include "engine/prep/StochasticSmoothingRows.h"

namespace
{
using BandKernel = void (*)(const SmoothingBand&, const SmoothingOffsets&, const SmoothedRowSink&);

template <typename Writer>
void SmoothPass(const _qorImage* source, _qorImage* destination, const qorRect* sourceArea,
                const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow,
                BandKernel kernel)
{
    if (firstRow > lastRow || destinationArea->width <= 0 || !HasThreePlanesOf<float>(source) ||
        !HasThreePlanesOf<float>(destination))
    {
        return;
    }
    LockedPlanes<float> in(source, *sourceArea, qorLockRead);
    const qorRect rows = {destinationArea->x, firstRow, destinationArea->width, lastRow - firstRow + 1};
    // Centres are read at the destination's pixels, so those must lie in the source area.
    if (!in.Valid() || !RectContains(sourceArea, &rows))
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
    Writer writer;
    writer.Begin(destination, &rows);
    kernel(band, DrawSmoothingOffsets(pass),
           [&](int32_t y, const float* const* planes)
           { PutRow(writer, band.destinationLeft, y, planes, band.destinationWidth); });
    writer.End();
}
} // namespace

void SmoothPassAnsiC(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                     const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass,
                     int32_t firstRow, int32_t lastRow)
{
    SmoothPass<PixelWriter3x32Ansi>(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow,
                                    SmoothBandExtended);
}

// The same values as the portable member, evaluated per pixel alike; written with streaming stores.
void SmoothPassSSE(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                   const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                   int32_t lastRow)
{
    SmoothPass<PixelWriter3x32Sse>(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow,
                                   SmoothBandExtended);
}

void SmoothPassSSE2(const RIR_CALL_FILTER*, const _qorImage* source, _qorImage* destination,
                    const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                    int32_t lastRow)
{
    SmoothPass<PixelWriter3x32Sse2>(source, destination, sourceArea, destinationArea, pass, firstRow, lastRow,
                                    SmoothBandSSE2);
}
