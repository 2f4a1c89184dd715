/*
 * Drives the per-row opponent-colour kernels over an area. ConvertIn reads the three source planes
 * row by row through SourceRows and writes Y, Cb and Cr straight into the same rows of a RowRing.
 * ConvertOut locks its source for reading and its destination for writing, and hands each row's
 * three float planes to the kernel. The public functions bind the portable, SSE and SSE2 row
 * kernels to these two drivers, with the conversion in given once for each source depth.
 */
#include "engine/prep/OpponentColour.h"

#include "engine/prep/OpponentColourRows.h"
#include "engine/prep/SourceRows.h"

namespace
{
// Three source row pointers, three destination row pointers, and the number of pixels in the row.
template <typename Sample>
using RowKernel = void (*)(const Sample* const (&)[3], float* const (&)[3], int32_t);

// The rows are converted straight into the destination: a buffered writer's put per pixel cost
// more than the conversion itself (engine_prep_bench, Preparation).
void ForDestinationRows(_qorImage* destination, const qorRect& area, auto convertRow)
{
    // The write lock lasts until the loop ends and is released by the destructor. When the lock
    // gives no planes, no row is converted.
    LockedPlanes<float> out(destination, area, qorLockWrite);
    if (!out.Valid())
    {
        return;
    }
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        // All three pointers address the same row y from column area.x, the layout each row kernel
        // expects.
        float* const rows[3] = {out.Planes().At(0, area.x, y), out.Planes().At(1, area.x, y),
                                out.Planes().At(2, area.x, y)};
        convertRow(y, rows);
    }
}

template <typename Sample>
void ConvertIn(const _qorImage* source, const RowRing& destination, const qorRect* area,
               RowKernel<Sample> kernel)
{
    // A source with fewer than three planes, or with samples of another size, returns before
    // anything is locked. So does an area of zero or negative width.
    if (!HasThreePlanesOf<Sample>(source) || area->width <= 0)
    {
        return;
    }
    SourceRows<Sample> in(source, *area);
    for (int32_t y = area->y; y < area->y + area->height; ++y)
    {
        const Sample* planes[3];
        in.Row(y, planes);
        // The row pointers are copied into a const array of the kernel's parameter type.
        const Sample* const samples[3] = {planes[0], planes[1], planes[2]};
        float* const rows[3] = {destination.At(0, area->x, y), destination.At(1, area->x, y),
                                destination.At(2, area->x, y)};
        kernel(samples, rows, area->width);
    }
}

void ConvertOut(const _qorImage* source, _qorImage* destination, const qorRect* area, RowKernel<float> kernel)
{
    // Source and destination may be the same image, as they are in the preparation passes. Every
    // row kernel reads a pixel's three values before it writes any of that pixel's outputs, so the
    // conversion can run in place.
    if (!HasThreePlanesOf<float>(source) || !HasThreePlanesOf<float>(destination) || area->width <= 0)
    {
        return;
    }
    LockedPlanes<const float> in(source, *area, qorLockRead);
    if (!in.Valid())
    {
        return;
    }
    ForDestinationRows(destination, *area,
                       [&](int32_t y, float* const(&rows)[3])
                       {
                           // These are the source rows matching the destination rows that
                           // ForDestinationRows passes for this y.
                           const float* const planes[3] = {in.Planes().At(0, area->x, y),
                                                           in.Planes().At(1, area->x, y),
                                                           in.Planes().At(2, area->x, y)};
                           kernel(planes, rows, area->width);
                       });
}
} // namespace

void ConvertIn8AnsiC(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint8_t>(source, destination, area, opponent::ConvertInRowAnsiC);
}

void ConvertIn16AnsiC(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint16_t>(source, destination, area, opponent::ConvertInRowAnsiC);
}

void ConvertOutAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut(source, destination, area, opponent::ConvertOutRowAnsiC);
}

void ConvertIn8SSE(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint8_t>(source, destination, area, opponent::ConvertInRowSSE);
}

void ConvertIn16SSE(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint16_t>(source, destination, area, opponent::ConvertInRowSSE);
}

void ConvertOutSSE(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut(source, destination, area, opponent::ConvertOutRowSSE);
}

void ConvertIn8SSE2(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint8_t>(source, destination, area, opponent::ConvertInRowSSE2);
}

void ConvertIn16SSE2(const _qorImage* source, const RowRing& destination, const qorRect* area)
{
    ConvertIn<uint16_t>(source, destination, area, opponent::ConvertInRowSSE2);
}

void ConvertOutSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut(source, destination, area, opponent::ConvertOutRowSSE2);
}
