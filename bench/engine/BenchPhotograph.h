#pragma once

#include <cstdint>

#include "engine/tests/support/TestImages.h"

namespace enginebench
{

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// The engine benchmarks' 24 MP photograph at a subsampling factor (every factor-th pixel of the
// full-resolution one), 1 or 2 bytes per sample.
enginetest::ImagePtr Photograph(int32_t bytes, int32_t factor);

} // namespace enginebench
