#pragma once

#include <algorithm>
#include <cstdint>

// The LSC sample from the grid read-back a and its blur b: the blur in steps of 32, kept within
// 40 steps below and 70 above the read-back's step.
inline uint16_t CombineLscSample(uint16_t readBack, uint16_t blurred)
{
    const int32_t base = readBack / 32;
    const int32_t step = std::clamp(blurred / 32 - base, -40, 70);
    // base + step lies between the two steps, so it stays within 0 .. 2047.
    return static_cast<uint16_t>((base + step) * 32);
}
