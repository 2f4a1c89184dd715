#pragma once

#include <cstdint>

#include "engine/prep/SmoothingOffsets.h"

// One row of the SSE2 smoothing member as its interior groups read it: the three planes of the
// centre row and of each tap's row, addressed from the source area's left column, each tap's
// column shift from the group's, and the destination row's planes addressed from its left column.
struct WideSmoothingRow
{
    const float* centre[3];
    const float* taps[kSmoothingTapCount][3];
    int32_t tapShift[kSmoothingTapCount];
    int32_t areaLeft;
    float* out[3];
    int32_t destinationLeft;
};

// The interior groups of the SSE2 member eight pixels at a time, with its operations in its order
// lane by lane, and so its values bit for bit: the groups at columns x, x + 8, ... while they begin
// at or before lastStart, every tap of every one of them inside the source area. Returns the
// column after the last one done.
int32_t SmoothInteriorGroupsWide(const WideSmoothingRow& row, int32_t x, int32_t lastStart);
