#pragma once

#include "platform/imaging/PixelFormat.h"

#include <cstddef>

namespace imaging::fuzzing
{
// Callers may ask for any format, the refused ones included, so the fuzzers ask for each.
inline constexpr std::size_t kPixelFormatCount = static_cast<std::size_t>(PixelFormat::Format8bppIndexed) + 1;

inline PixelFormat PixelFormatAt(std::size_t index)
{
    return static_cast<PixelFormat>(index % kPixelFormatCount);
}
} // namespace imaging::fuzzing
