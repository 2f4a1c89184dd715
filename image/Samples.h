#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Samples are read and written through memcpy: rows over caller memory need not be aligned to the
// sample size, and the compiler turns these into single moves.
template <typename Sample> inline Sample LoadSample(const uint8_t* address)
{
    Sample value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename Sample> inline void StoreSample(uint8_t* address, Sample value)
{
    std::memcpy(address, &value, sizeof value);
}

// Integer samples travel as int32, float samples as float.
template <typename Sample>
using SampleValue = std::conditional_t<std::is_floating_point_v<Sample>, float, int32_t>;

// Between widths, 8-bit values move to the high byte and back (255 becomes 65280, not 65535).
template <typename From, typename To> constexpr SampleValue<To> ConvertSample(SampleValue<From> value)
{
    if constexpr (sizeof(From) == 1 && sizeof(To) == 2)
        return value << 8;
    else if constexpr (sizeof(From) == 2 && sizeof(To) == 1)
        return value >> 8;
    else
    {
        static_assert(sizeof(From) == sizeof(To), "no conversion between these sample types");
        return value;
    }
}
