/*
 * Grows the call's area into the four nested areas, each margin rounded up to a multiple of the
 * alignment and each area clipped to the source.
 */
#include "engine/passes/KernelAreas.h"

#include <cmath>

qorRect GrowAndClip(const qorRect& rect, int32_t margin, int32_t width, int32_t height)
{
    // Example: x = 2, width 10, margin 8 in a source 16 wide gives x = -6, width 26, then x = 0,
    // width 20, then width 16.
    qorRect grown{rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin};
    if (grown.x < 0)
    {
        grown.width += grown.x;
        grown.x = 0;
    }
    if (grown.x + grown.width > width)
        grown.width = width - grown.x;
    if (grown.y < 0)
    {
        grown.height += grown.y;
        grown.y = 0;
    }
    if (grown.y + grown.height > height)
        grown.height = height - grown.y;
    return grown;
}

KernelAreas ComputeKernelAreas(const qorRect& area, int32_t width, int32_t height, int32_t alignment,
                               double scale)
{
    const int32_t a = alignment;
    // The kernels reach 4 pixels at full resolution; below a quarter scale they reach nothing.
    const int32_t kernelMargin = a * ((a - 1 + static_cast<int32_t>(std::trunc(4 * scale))) / a);
    // One smoothing pass reaches 32 pixels.
    const int32_t prepMargin = a * ((a + 31) / a);
    KernelAreas areas;
    areas.r0 = GrowAndClip(area, kernelMargin, width, height);
    areas.r1 = GrowAndClip(areas.r0, prepMargin, width, height);
    areas.r2 = GrowAndClip(areas.r1, prepMargin, width, height);
    areas.r3 = GrowAndClip(areas.r2, prepMargin, width, height);
    return areas;
}
