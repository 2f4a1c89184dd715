#pragma once

#include <array>
#include <cstdint>

// The global contrast curve followed by each channel's tone curve, composed into one table, so that
// the effect pass reads one entry per channel instead of two: what a 16-bit channel value v becomes,
// at v >> 5, and the histogram bin (0 .. 255) of its contrast level.
struct ToneCurves
{
    std::array<std::array<int32_t, 2048>, 3> output;
    std::array<uint8_t, 2048> bin;
};

// contrast: 2048 levels, each held to 0 .. 2047 here; curves: per channel, 2048 entries.
void ComposeToneCurves(const std::array<int32_t, 2048>& contrast,
                       const std::array<std::array<int32_t, 2048>, 3>& curves, ToneCurves& tones);
