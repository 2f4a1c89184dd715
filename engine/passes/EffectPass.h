#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"
#include "engine/passes/EffectPipeline.h"

// The effect pass: runs the effect pipeline on every pixel of the call's area from the pinx maps,
// the blurred brightness and the local luminance, and writes the three samples into the
// destination in its own width (8-bit samples get the value shifted right by 8).

// What every band of one call shares: read only while the pass runs.
struct EffectShared
{
    const RIRHostRecord* host;
    EffectTables tables;
};

// One band's block, copied into its task. The images cover the call's area in source coordinates.
struct effect_loop_params
{
    int32_t first_row;
    int32_t last_row; // inclusive; below first_row for an empty band
    _qorImage* brightness_map;
    _qorImage* blurred_map;
    _qorImage* lsc_image;
    _qorImage* tone_map;
    _qorImage* colour_map;
    _qorImage* structure_map;
    const RIR_CALL_FILTER* call;
    // The band's own counters, or null when the call's mode asks for no histogram; each band counts
    // alone and the body adds the bands up after they have all ended.
    HistogramCounts* histogram;
};

// One member per kernel family: the families differ only in the writer that reaches the destination.
void ApplyEffectsAnsiC(const EffectShared& shared, effect_loop_params block);
void ApplyEffectsSSE(const EffectShared& shared, effect_loop_params block);
void ApplyEffectsSSE2(const EffectShared& shared, effect_loop_params block);

using EffectJob = void (*)(const EffectShared&, effect_loop_params);
