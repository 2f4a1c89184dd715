/*
 * Composes the contrast table with each channel's curve, entry by entry, clamping every contrast
 * level to 0 .. 2047 before it indexes a curve.
 */
#include "engine/passes/ToneCurves.h"

#include <algorithm>

void ComposeToneCurves(const std::array<int32_t, 2048>& contrast,
                       const std::array<std::array<int32_t, 2048>, 3>& curves, ToneCurves& tones)
{
    for (std::size_t k = 0; k < contrast.size(); ++k)
    {
        const auto level = static_cast<std::size_t>(std::clamp(contrast[k], 0, 2047));
        for (std::size_t channel = 0; channel < 3; ++channel)
            tones.output[channel][k] = curves[channel][level];
        // Eight levels share a bin, so level 2047 gives bin 255.
        tones.bin[k] = static_cast<uint8_t>(level >> 3);
    }
}
