#pragma once

#include <cstdint>

#include "engine/passes/EffectPipeline.h"

// The effect pass's maps' rows, read by the pipelines in place: in[k] is the pixel k columns on
// from column.
struct EffectRowInputs
{
    EffectInputs operator[](int32_t k) const
    {
        const int32_t i = column + k;
        return {colour[0][i], colour[1][i], colour[2][i],  tone[0][i], tone[1][i],
                tone[2][i],   lsc[i],       brightness[i], blurred[i], structure[i]};
    }

    const uint16_t* colour[3];
    const uint16_t* tone[3];
    const uint16_t* lsc;
    const float* brightness;
    const float* blurred;
    const float* structure;
    int32_t column; // counted from the area's left edge
};
