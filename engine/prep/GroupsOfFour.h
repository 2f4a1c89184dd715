#pragma once

#include <cstdint>

// Runs a four-pixel group kernel along three input and three output planes of one row. The row's
// last, partial group goes through four-lane staging arrays, so that nothing past the row's end is
// read or written: a row may lie over memory the caller owns, without padding behind it. The staged
// group is computed by the same kernel, so every pixel gets the same value as in a whole group.
template <typename In, typename Out, typename GroupKernel>
void ForGroupsOfFour(const In* const (&in)[3], Out* const (&out)[3], int32_t count, GroupKernel group)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        group(in[0] + i, in[1] + i, in[2] + i, out[0] + i, out[1] + i, out[2] + i);
    }
    const int32_t rest = count - i;
    if (rest <= 0)
    {
        return;
    }
    In inLanes[3][4] = {};
    Out outLanes[3][4] = {};
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        for (int32_t lane = 0; lane < rest; ++lane)
        {
            inLanes[plane][lane] = in[plane][i + lane];
        }
    }
    group(inLanes[0], inLanes[1], inLanes[2], outLanes[0], outLanes[1], outLanes[2]);
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        for (int32_t lane = 0; lane < rest; ++lane)
        {
            out[plane][i + lane] = outLanes[plane][lane];
        }
    }
}
