#include "engine/interface/RirInterface.h"
#include "engine/passes/RegionBody.h"
#include "image/KernelSet.h"

namespace
{

// Three planes of 8 or 16-bit samples. One-plane images have no work images of their kind, and a
// one-plane destination would be written past its end by the three-plane writers.
bool HasThreePlanes(const _qorImage* image)
{
    return image && image->channels == 3 && (image->bitsPerPixel == 24 || image->bitsPerPixel == 48);
}

// The area lies inside the image, so that no pass reads or writes outside what the images hold.
bool HoldsArea(const _qorImage* image, const qorRect& area)
{
    return area.x >= 0 && area.y >= 0 && int64_t(area.x) + area.width <= image->width &&
           int64_t(area.y) + area.height <= image->height;
}

} // namespace

int32_t ProcessWithKernelSet(const ProcessContext& context, int32_t kernelSet, const RIR_CALL_FILTER* call)
{
    if (!HasThreePlanes(call->src) || !HasThreePlanes(call->dst))
        return RIR_UNSUPPORTED_DEPTHS;
    if (call->area.width <= 0 || call->area.height <= 0)
        return 0;
    if (!HoldsArea(call->src, call->area) || !HoldsArea(call->dst, call->area))
        return RIR_AREA_OUTSIDE_IMAGE;
    switch (kernelSet)
    {
    case qorKernelSetSse:
        return ApplyRegionBody<nvImplementationSSE>(context, call);
    case qorKernelSetSse2:
        return ApplyRegionBody<nvImplementationSSE2>(context, call);
    default:
        return ApplyRegionBody<nvImplementationANSIC>(context, call);
    }
}
