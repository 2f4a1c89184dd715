#pragma once

#include <cmath>
#include <cstdint>

// Float to 16-bit as the portable kernels convert: add 0.5, truncate, clamp to 0..65535. NaN,
// which a degenerate weight can produce, gives 0 instead of an undefined conversion.
inline int32_t RoundToUint16(float value)
{
    const float rounded = value + 0.5f;
    if (!(rounded > 0))
        return 0;
    if (rounded >= 65535)
        return 65535;
    return static_cast<int32_t>(rounded);
}

// Truncation toward zero into low .. high; NaN gives 0.
inline int32_t TruncateClamped(double value, int32_t low, int32_t high)
{
    if (std::isnan(value))
        return 0;
    if (value <= low)
        return low;
    if (value >= high)
        return high;
    return static_cast<int32_t>(value);
}
