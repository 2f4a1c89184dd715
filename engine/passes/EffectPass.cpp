#include "engine/passes/EffectPass.h"

#include "engine/passes/EffectPipelineWide.h"
#include "engine/passes/EffectRowInputs.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/WideKernels.h"
#include "image/PixelWriters.h"

namespace
{

// The maps of the call's area, addressed directly: each is one of the host's one-tile images.
struct EffectMaps
{
    explicit EffectMaps(const effect_loop_params& block)
        : brightness(block.brightness_map, block.call->area, qorLockRead),
          blurred(block.blurred_map, block.call->area, qorLockRead),
          structure(block.structure_map, block.call->area, qorLockRead),
          lsc(block.lsc_image, block.call->area, qorLockRead),
          tone(block.tone_map, block.call->area, qorLockRead),
          colour(block.colour_map, block.call->area, qorLockRead)
    {
    }

    bool Valid() const
    {
        return brightness.Valid() && blurred.Valid() && structure.Valid() && lsc.Valid() && tone.Valid() &&
               colour.Valid();
    }

    LockedPlanes<const float> brightness;
    LockedPlanes<const float> blurred;
    LockedPlanes<const float> structure;
    LockedPlanes<const uint16_t> lsc;
    LockedPlanes<const uint16_t> tone;
    LockedPlanes<const uint16_t> colour;
};

// Pixels whose pipelines run side by side, so that their chains of dependent steps overlap.
constexpr int32_t kGroup = 4;
constexpr int32_t kWideGroup = 8;

template <typename Writer, int32_t count> void PutPixels(Writer& writer, const int32_t (&out)[count][3])
{
    constexpr int32_t shift = sizeof(typename Writer::SampleType) == 1 ? 8 : 0;
    for (int32_t k = 0; k < count; ++k)
        writer.Put(out[k][0] >> shift, out[k][1] >> shift, out[k][2] >> shift);
}

template <typename Writer, bool Packed>
void ApplyEffectRows(const EffectShared& shared, const effect_loop_params& block)
{
    const qorRect& area = block.call->area;
    Writer writer;
    writer.Begin(block.call->dst, &area);
    EffectMaps maps(block);
    if (!maps.Valid())
        return;
    // The packed (SSE2) member takes eight pixels at a time in AVX2 lanes where the processor has them.
    const bool wide = Packed && WideKernelsAvailable();
    for (int32_t y = block.first_row; y <= block.last_row; ++y)
    {
        if (shared.host->checkabort(shared.host))
            break;
        writer.MoveTo(area.x, y);
        EffectRowInputs row{};
        row.brightness = maps.brightness.Planes().At(0, area.x, y);
        row.blurred = maps.blurred.Planes().At(0, area.x, y);
        row.structure = maps.structure.Planes().At(0, area.x, y);
        row.lsc = maps.lsc.Planes().At(0, area.x, y);
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            row.tone[plane] = maps.tone.Planes().At(plane, area.x, y);
            row.colour[plane] = maps.colour.Planes().At(plane, area.x, y);
        }
        if (wide)
            for (; row.column + kWideGroup <= area.width; row.column += kWideGroup)
            {
                int32_t out[kWideGroup][3];
                RunEffectPipelinesWide(shared.tables, row, out, block.histogram);
                PutPixels(writer, out);
            }
        for (; row.column + kGroup <= area.width; row.column += kGroup)
        {
            int32_t out[kGroup][3];
            RunEffectPipelines<kGroup, Packed>(shared.tables, row, out, block.histogram);
            PutPixels(writer, out);
        }
        for (; row.column < area.width; ++row.column)
        {
            int32_t out[1][3];
            RunEffectPipelines<1, Packed>(shared.tables, row, out, block.histogram);
            PutPixels(writer, out);
        }
    }
}

template <typename Writer8, typename Writer16, bool Packed = false>
void ApplyEffectsInWidth(const EffectShared& shared, const effect_loop_params& block)
{
    if (BytesPerSample(block.call->dst) == 1)
        ApplyEffectRows<Writer8, Packed>(shared, block);
    else
        ApplyEffectRows<Writer16, Packed>(shared, block);
}

} // namespace

// The pipeline's chain of dependent steps (two divisions, table reads) decides the time. SSE2 has no
// 32-bit minimum, maximum or multiply, so its member runs four pixels side by side in scalar steps;
// where the processor has AVX2, eight at a time in its lanes.
// Portable / SSE2 / SSE2 with AVX2: 43.6 / 42.9 / 34.3 ms per 1024 x 1024 area, every step active
// (engine_passes_bench EffectPass/set:1|3/histogram:0); with only the power lookups and curves, as
// in Process24MP, 24 / 13 ns a pixel for SSE2 without and with AVX2.
void ApplyEffectsAnsiC(const EffectShared& shared, effect_loop_params block)
{
    ApplyEffectsInWidth<PixelWriter3x8Ansi, PixelWriter3x16Ansi>(shared, block);
}

void ApplyEffectsSSE(const EffectShared& shared, effect_loop_params block)
{
    ApplyEffectsInWidth<PixelWriter3x8Sse, PixelWriter3x16Sse>(shared, block);
}

void ApplyEffectsSSE2(const EffectShared& shared, effect_loop_params block)
{
    ApplyEffectsInWidth<PixelWriter3x8Sse2, PixelWriter3x16Sse2, true>(shared, block);
}
