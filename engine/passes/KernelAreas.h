#pragma once

#include <cstdint>

#include "image/Rect.h"

// The nested areas of a process call, in the coordinates of its (subsampled) source: r0 the kernel
// area around the call's area, r1 to r3 the preparation areas around r0. Every margin is a multiple
// of the alignment, so the left edges keep the call area's alignment unless clipped to 0.
struct KernelAreas
{
    qorRect r0;
    qorRect r1;
    qorRect r2;
    qorRect r3;
};

KernelAreas ComputeKernelAreas(const qorRect& area, int32_t width, int32_t height, int32_t alignment,
                               double scale);

// x - m, y - m, width + 2m, height + 2m, then clipped to width x height.
qorRect GrowAndClip(const qorRect& rect, int32_t margin, int32_t width, int32_t height);
