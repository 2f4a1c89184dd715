/*
 * Maps a band index to its inclusive rows under each of the two splits.
 */
#include "engine/prep/BandRows.h"

BandRows EvenBandRows(int32_t top, int32_t height, int32_t bandCount, int32_t band)
{
    // For example, 10 rows in 4 bands give rows 0-1, 2-4, 5-6 and 7-9.
    return {top + band * height / bandCount, top + (band + 1) * height / bandCount - 1};
}

BandRows RemainderLastBandRows(int32_t top, int32_t height, int32_t bandCount, int32_t band)
{
    // The same 10 rows give rows 0-1, 2-3, 4-5 and 6-9 here.
    const int32_t step = height / bandCount;
    const int32_t first = top + band * step;
    return {first, band == bandCount - 1 ? top + height - 1 : first + step - 1};
}
