#include "engine/passes/EffectPass.h"

#include "engine/prep/LockedPlanes.h"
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

template <typename Writer> void ApplyEffectRows(const EffectShared& shared, const effect_loop_params& block)
{
    const qorRect& area = block.call->area;
    Writer writer;
    writer.Begin(block.call->dst, &area);
    EffectMaps maps(block);
    if (!maps.Valid())
        return;
    constexpr int32_t shift = sizeof(typename Writer::SampleType) == 1 ? 8 : 0;
    for (int32_t y = block.first_row; y <= block.last_row; ++y)
    {
        if (shared.host->checkabort(shared.host))
            break;
        writer.MoveTo(area.x, y);
        const float* brightness = maps.brightness.Planes().At(0, area.x, y);
        const float* blurred = maps.blurred.Planes().At(0, area.x, y);
        const float* structure = maps.structure.Planes().At(0, area.x, y);
        const uint16_t* lsc = maps.lsc.Planes().At(0, area.x, y);
        const uint16_t* tone[3];
        const uint16_t* colour[3];
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            tone[plane] = maps.tone.Planes().At(plane, area.x, y);
            colour[plane] = maps.colour.Planes().At(plane, area.x, y);
        }
        for (int32_t i = 0; i < area.width; ++i)
        {
            const EffectInputs in{colour[0][i], colour[1][i], colour[2][i],  tone[0][i], tone[1][i],
                                  tone[2][i],   lsc[i],       brightness[i], blurred[i], structure[i]};
            int32_t out[3];
            RunEffectPipeline(shared.tables, in, out, block.histogram);
            writer.Put(out[0] >> shift, out[1] >> shift, out[2] >> shift);
        }
    }
}

template <typename Writer8, typename Writer16>
void ApplyEffectsInWidth(const EffectShared& shared, const effect_loop_params& block)
{
    if (BytesPerSample(block.call->dst) == 1)
        ApplyEffectRows<Writer8>(shared, block);
    else
        ApplyEffectRows<Writer16>(shared, block);
}

} // namespace

// About 100 ms CPU per 1024 x 1024 area in every family, every step active, on a shared 8-vCPU
// 2.1 GHz machine (engine_passes_bench EffectPass/set:1..3): the scalar pipeline dominates.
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
    ApplyEffectsInWidth<PixelWriter3x8Sse2, PixelWriter3x16Sse2>(shared, block);
}
