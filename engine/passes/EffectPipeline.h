#pragma once

#include <array>
#include <cstdint>

#include "engine/OrreryTables.h"

// The per-pixel tone arithmetic of the effect pass: shadow lift, structure, brightness with
// saturation keeping, contrast, shadow deepening, then the global contrast and the curves. Integer
// steps work on 16-bit values in 64-bit products (several leave the 32-bit range near the ends of
// the sliders) with arithmetic right shifts, clamped after each step.

struct EffectTables
{
    const OrreryTables* constants; // lift, lift index, structure and power tables
    const std::array<int32_t, 2048>* globalContrast;
    const std::array<std::array<int32_t, 2048>, 3>* curves;
    bool shadowInEffect; // the shadow steps run only while the shadow adjustment is not muted
};

// The maps of one pixel.
struct EffectInputs
{
    int32_t red, green, blue; // colour after the matrices
    int32_t contrast;         // 32768 neutral
    int32_t shadow;           // 8192 neutral
    int32_t target;           // 3/2 of the contrast step's target lightness
    int32_t localLuminance;
    float brightness;
    float blurredBrightness;
    float structure;
};

// Three channel counts of 256 bins each.
using HistogramCounts = std::array<std::array<int32_t, 256>, 3>;

// The three output values 0 .. 65535; histogram, when given, counts the pixel per channel.
void RunEffectPipeline(const EffectTables& tables, const EffectInputs& in, int32_t out[3],
                       HistogramCounts* histogram);

// The steps on their own, for the tests.
int32_t LiftChannel(const OrreryTables& tables, int32_t channel, int32_t liftColumn, int32_t shadow);
int32_t StructureLuminanceChange(const OrreryTables& tables, int32_t red, int32_t green, int32_t blue,
                                 int32_t localLuminance, float structure);
// The shadow deepening of one channel for a shadow amount below 0: 0 goes to 2 S, the top stays near 65535.
int32_t DeepenChannel(int32_t channel, int32_t shadow);
// The exposure value from the two brightness amounts and the structure change, clamped.
int32_t ExposureValue(float brightness, float blurredBrightness, int32_t structureChange);
// The power table's row position of an exposure value, shared by the three channels of a pixel.
struct PowerRow
{
    int32_t gain; // 76800 + e: the gain times 76800
    int32_t index;
    double fraction;
};
PowerRow PowerRowOf(int32_t exposure);

// The channel through the power table at exposure e, before the saturation keeping (may pass 65535).
int64_t PowerLookup(const OrreryTables& tables, int32_t channel, const PowerRow& row);
int64_t PowerLookup(const OrreryTables& tables, int32_t channel, int32_t exposure);
