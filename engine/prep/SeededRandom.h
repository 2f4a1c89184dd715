#pragma once

#include <cstdint>

// The linear congruential generator of the C runtime the smoothing offsets were first drawn with.
// Each job keeps its own instance on its stack, so concurrent bands never share a state and the
// offsets do not depend on which thread runs a band or on the process-wide rand.
class SeededRandom
{
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}

    // A value from 0 to 32767.
    int32_t Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7fffu);
    }

private:
    uint32_t state_;
};
