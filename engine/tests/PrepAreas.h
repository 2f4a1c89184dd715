#pragma once

#include <cstdint>

#include "image/ImageRecord.h"

// The nested areas of a call, as the region bodies compute them: grown by a margin, then clipped to
// the image before the next is grown.
namespace preptest
{
inline qorRect GrowAndClip(const qorRect& area, int32_t margin, int32_t width, int32_t height)
{
    qorRect grown = {area.x - margin, area.y - margin, area.width + 2 * margin, area.height + 2 * margin};
    const qorSize size = {width, height};
    ClipRectToSize(&grown, &size);
    return grown;
}

struct NestedAreas
{
    NestedAreas(const qorRect& call, int32_t kernelMargin, int32_t width, int32_t height)
        : r0(GrowAndClip(call, kernelMargin, width, height)), r1(GrowAndClip(r0, 32, width, height)),
          r2(GrowAndClip(r1, 32, width, height)), r3(GrowAndClip(r2, 32, width, height))
    {
    }

    qorRect r0, r1, r2, r3;
};
} // namespace preptest
