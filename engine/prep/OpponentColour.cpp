#include "engine/prep/OpponentColour.h"

#include <vector>

#include "engine/prep/OpponentColourRows.h"
#include "engine/prep/RowWriters.h"
#include "engine/prep/SourceRows.h"

namespace
{
template <typename Sample>
using RowKernel = void (*)(const Sample* const (&)[3], float* const (&)[3], int32_t);

// Converts row by row into three rows of our own, then hands them to the writer.
template <typename Writer>
void ForDestinationRows(_qorImage* destination, const qorRect& area, auto convertRow)
{
    std::vector<float> converted(3 * std::size_t(area.width));
    float* const rows[3] = {converted.data(), converted.data() + area.width,
                            converted.data() + 2 * area.width};
    Writer writer;
    writer.Begin(destination, &area);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        convertRow(y, rows);
        PutRow(writer, area.x, y, rows, area.width);
    }
    writer.End();
}

template <typename Sample, typename Writer>
void ConvertIn(const _qorImage* source, _qorImage* destination, const qorRect* area, RowKernel<Sample> kernel)
{
    if (!HasThreePlanesOf<Sample>(source) || !HasThreePlanesOf<float>(destination) || area->width <= 0)
    {
        return;
    }
    SourceRows<Sample> in(source, *area);
    ForDestinationRows<Writer>(destination, *area,
                               [&](int32_t y, float* const(&rows)[3])
                               {
                                   const Sample* planes[3];
                                   in.Row(y, planes);
                                   const Sample* const samples[3] = {planes[0], planes[1], planes[2]};
                                   kernel(samples, rows, area->width);
                               });
}

template <typename Writer>
void ConvertOut(const _qorImage* source, _qorImage* destination, const qorRect* area, RowKernel<float> kernel)
{
    if (!HasThreePlanesOf<float>(source) || !HasThreePlanesOf<float>(destination) || area->width <= 0)
    {
        return;
    }
    LockedPlanes<const float> in(source, *area, qorLockRead);
    if (!in.Valid())
    {
        return;
    }
    ForDestinationRows<Writer>(destination, *area,
                               [&](int32_t y, float* const(&rows)[3])
                               {
                                   const float* const planes[3] = {in.Planes().At(0, area->x, y),
                                                                   in.Planes().At(1, area->x, y),
                                                                   in.Planes().At(2, area->x, y)};
                                   kernel(planes, rows, area->width);
                               });
}
} // namespace

void ConvertIn8AnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint8_t, PixelWriter3x32Ansi>(source, destination, area, opponent::ConvertInRowAnsiC);
}

void ConvertIn16AnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint16_t, PixelWriter3x32Ansi>(source, destination, area, opponent::ConvertInRowAnsiC);
}

void ConvertOutAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut<PixelWriter3x32Ansi>(source, destination, area, opponent::ConvertOutRowAnsiC);
}

void ConvertIn8SSE(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint8_t, PixelWriter3x32Sse>(source, destination, area, opponent::ConvertInRowSSE);
}

void ConvertIn16SSE(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint16_t, PixelWriter3x32Sse>(source, destination, area, opponent::ConvertInRowSSE);
}

void ConvertOutSSE(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut<PixelWriter3x32Sse>(source, destination, area, opponent::ConvertOutRowSSE);
}

void ConvertIn8SSE2(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint8_t, PixelWriter3x32Sse2>(source, destination, area, opponent::ConvertInRowSSE2);
}

void ConvertIn16SSE2(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertIn<uint16_t, PixelWriter3x32Sse2>(source, destination, area, opponent::ConvertInRowSSE2);
}

void ConvertOutSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area)
{
    ConvertOut<PixelWriter3x32Sse2>(source, destination, area, opponent::ConvertOutRowSSE2);
}
