/*
 * Copies a rectangle of one planar image into another using a kernel chosen at run time from a
 * table indexed by kernel set, both sample widths and whether the source is gray. CopyKernelSet
 * binds a cursor type, which reads the source, and a writer type, which stores through a
 * chunk-store policy. The portable, SSE and SSE2 sets differ only in prefetching and in that store
 * policy. SelectCopyKernel turns the current set and both depths into indices and calls the chosen
 * CopyRectKernel. That kernel either writes whole pixels or copies plane by plane.
 */
#include "image/CopyKernels.h"

#include "image/ChunkStorePortable.h"
#include "image/ChunkStoreSse.h"
#include "image/ChunkStoreSse2.h"
#include "image/KernelSet.h"
#include "image/PixelAccess.h"
#include "image/PixelCursor.h"
#include "image/PixelWriter.h"
#include "image/RegionCopy.h"

namespace
{

// Only SseSet turns source prefetching on.
template <bool Prefetch, typename Store> struct CopyKernelSet
{
    template <typename Sample, int Planes> using Cursor = PixelCursor<Sample, Planes, Prefetch>;
    template <int Planes, typename Sample> using Writer = PixelWriter<Planes, Sample, Store>;
};

using PortableSet = CopyKernelSet<false, ChunkStorePortable>;
using SseSet = CopyKernelSet<true, ChunkStoreSse>;
using Sse2Set = CopyKernelSet<false, ChunkStoreSse2>;

using CopyKernel = int32_t (*)(const _qorImage*, _qorImage*, const qorRect*, const qorPoint*, uint32_t);

// One plane, sample by sample in read-write mode, so that the destination's other planes survive.
template <typename Set, int SourcePlanes, typename SourceSample, typename DestinationSample>
void CopyPlane(int32_t plane, const _qorImage* source, _qorImage* destination, const qorRect* s,
               const qorPoint* p)
{
    typename Set::template Cursor<SourceSample, SourcePlanes> cursor;
    cursor.Begin(source, s);
    PixelAccess<DestinationSample, SourceSample> access;
    const qorRect target{p->x, p->y, s->width, s->height};
    access.Begin(destination, &target);
    // Destination row y reads source row s->y + (y - p->y): with p->y = 10 and s->y = 3, row 12
    // reads row 5.
    for (int32_t y = p->y; y < p->y + s->height; ++y)
    {
        cursor.MoveTo(s->x, s->y + y - p->y);
        access.MoveTo(p->x, y);
        for (int32_t i = 0; i < s->width; ++i)
        {
            access.Put(cursor.Get(plane), plane);
            access.Advance();
            cursor.Advance();
        }
    }
    access.End();
    cursor.End();
}

template <typename Set, int SourcePlanes, typename SourceSample, typename DestinationSample>
int32_t CopyRectKernel(const _qorImage* source, _qorImage* destination, const qorRect* s, const qorPoint* p,
                       uint32_t mask)
{
    // A mask of 7 selects all three planes, so the writer can store whole pixels. Any other mask
    // goes plane by plane, which keeps the unselected planes: mask 5 copies planes 0 and 2 and
    // leaves plane 1 as it was.
    if (mask == 7)
    {
        typename Set::template Cursor<SourceSample, SourcePlanes> cursor;
        cursor.Begin(source, s);
        typename Set::template Writer<SourcePlanes, DestinationSample> writer;
        const qorRect target{p->x, p->y, s->width, s->height};
        writer.Begin(destination, &target);
        for (int32_t y = p->y; y < p->y + s->height; ++y)
        {
            cursor.MoveTo(s->x, y + s->y - p->y);
            writer.MoveTo(p->x, y);
            writer.CopyRow(cursor, s->width);
        }
        writer.End();
        cursor.End();
        return qorCopyOk;
    }
    for (int32_t plane = 0; plane < 3; ++plane)
        if (mask & (1u << plane))
            CopyPlane<Set, SourcePlanes, SourceSample, DestinationSample>(plane, source, destination, s, p);
    return qorCopyOk;
}

// Entry kernels by source kind, kernel set, source width and destination width.
template <typename Set, int SourcePlanes>
constexpr CopyKernel widthTable[2][2] = {
    {CopyRectKernel<Set, SourcePlanes, uint8_t, uint8_t>,
     CopyRectKernel<Set, SourcePlanes, uint8_t, uint16_t>},
    {CopyRectKernel<Set, SourcePlanes, uint16_t, uint8_t>,
     CopyRectKernel<Set, SourcePlanes, uint16_t, uint16_t>},
};

// For each source plane count there is one widthTable per kernel set, in the order SetIndex
// returns: portable, SSE, SSE2.
template <int SourcePlanes>
constexpr const CopyKernel (*setTable[3])[2] = {
    widthTable<PortableSet, SourcePlanes>,
    widthTable<SseSet, SourcePlanes>,
    widthTable<Sse2Set, SourcePlanes>,
};

// 0 for 8-bit samples, 1 for 16-bit, -1 for any other depth.
int32_t WidthIndex(int32_t bitsPerPixel)
{
    // The per-sample depth and the three-plane per-pixel depth map to the same index, so 8 and 24
    // give 0, and 16 and 48 give 1.
    switch (bitsPerPixel)
    {
    case 8:
    case 24:
        return 0;
    case 16:
    case 48:
        return 1;
    default:
        return -1;
    }
}

int32_t SetIndex(int32_t kernelSet)
{
    switch (kernelSet)
    {
    case qorKernelSetSse:
        return 1;
    case qorKernelSetSse2:
        return 2;
    default:
        return 0; // portable, and AltiVec, which has no kernels here
    }
}

} // namespace

int32_t SelectCopyKernel(const _qorImage* source, _qorImage* destination, const qorRect* sourcePiece,
                         const qorPoint* destinationPoint, uint32_t mask)
{
    const int32_t set = SetIndex(GetKernelImplementation());
    const int32_t sourceWidth = WidthIndex(source->bitsPerPixel);
    const int32_t destinationWidth = WidthIndex(destination->bitsPerPixel);
    // An unsupported depth returns before any table lookup, so the indices used below are never
    // negative.
    if (sourceWidth < 0 || destinationWidth < 0)
        return qorCopyUnsupportedDepth;
    // Only a gray source uses the one-plane kernels; every other colour type takes the three-plane
    // table.
    const CopyKernel kernel = source->colourType == qorColourGray
                                  ? setTable<1>[set][sourceWidth][destinationWidth]
                                  : setTable<3>[set][sourceWidth][destinationWidth];
    return kernel(source, destination, sourcePiece, destinationPoint, mask);
}
