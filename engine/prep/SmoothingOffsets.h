#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kSmoothingTapCount = 16;
constexpr int32_t kSmoothingMaxOffset = 28;

struct SmoothingOffset
{
    int32_t dx;
    int32_t dy;
};

using SmoothingOffsets = std::array<SmoothingOffset, kSmoothingTapCount>;

// The 16 tap offsets of one smoothing pass (0, 1 or 2): drawn from a generator seeded with
// 4223 + pass, x and y alternating, each in -28 .. 28.
SmoothingOffsets DrawSmoothingOffsets(int32_t pass);
