#pragma once

#include <cstdint>

// How a pass's rows are split into bands, one per processor.

struct BandRows
{
    int32_t first;
    int32_t last; // inclusive; below first for an empty band
};

// Split A: bands differ in size by at most one row.
BandRows EvenBandRows(int32_t top, int32_t height, int32_t bandCount, int32_t band);
// Split B: bands of height / n rows, the last taking the remainder as well.
BandRows RemainderLastBandRows(int32_t top, int32_t height, int32_t bandCount, int32_t band);

using BandSplit = BandRows (*)(int32_t top, int32_t height, int32_t bandCount, int32_t band);
