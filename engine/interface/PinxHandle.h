#pragma once

#include <cstddef>
#include <cstdint>

// The value of one control point: fifteen 32-bit words, a plain record that crosses the filter
// interface. The parameter store keeps it as "Handle[%d]"; the engine reads it by that name.
struct PinxHandle
{
    std::int32_t type;
    std::int32_t effectActive;
    std::int32_t x;
    std::int32_t y;
    float size;
    float hue;
    float saturation;
    float brightness;
    float warmth;
    float contrast;
    float red;
    float green;
    float blue;
    std::int32_t spare;
    std::int32_t inking;
};
static_assert(sizeof(PinxHandle) == 60, "PinxHandle is a 60-byte record");
static_assert(offsetof(PinxHandle, inking) == 56, "PinxHandle has no padding");
