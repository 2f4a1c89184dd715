#pragma once

#include "platform/imaging/ImagingLimits.h"

#include <cstdint>

namespace imaging::fuzzing
{
// Limits that keep each input to milliseconds, so that a target runs hundreds of inputs a second:
// no side above 1024, and a frame of more than 64 KiB opens only once its file proves it, or,
// coded arithmetically, is refused. The seeds declaring 1000 × 1000 meet these checks at once.
// Decoding, or buffering, frames of megapixels held the targets to a few inputs a second.
inline ImagingLimits FastLimits()
{
    ImagingLimits limits;
    limits.maxSide = 1024;
    limits.maxCodecMemory = uint64_t{64} << 20;
    limits.maxUnprovenFrameBytes = uint64_t{64} << 10;
    limits.maxArithmeticFrameBytes = uint64_t{64} << 10;
    return limits;
}
} // namespace imaging::fuzzing
