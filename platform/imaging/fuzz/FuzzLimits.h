#pragma once

#include "platform/imaging/ImagingLimits.h"

#include <cstdint>

namespace imaging::fuzzing
{
// Limits that keep each input to a millisecond or so, so that a target runs hundreds of inputs a
// second: no side above 256, and a frame of more than 4 KiB opens only once its file proves it, or,
// coded arithmetically, is refused, as is one whose coefficients take more than twice that (those
// of 4 KiB of RGB at 4:4:4, as the default budgets relate). The seeds declaring 250 × 250 meet
// these checks at once. Sides of 1024 let inputs grown from those seeds decode megapixels, which
// held the targets to a few hundred inputs a second.
inline ImagingLimits FastLimits()
{
    ImagingLimits limits;
    limits.maxSide = 256;
    limits.maxCodecMemory = uint64_t{64} << 20;
    limits.maxUnprovenFrameBytes = uint64_t{4} << 10;
    limits.maxArithmeticFrameBytes = uint64_t{4} << 10;
    limits.maxArithmeticCodecBytes = uint64_t{8} << 10;
    return limits;
}
} // namespace imaging::fuzzing
