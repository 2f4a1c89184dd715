#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Filter.h"
#include "engine/HostProxy.h"
#include "engine/passes/GreyRows.h"
#include "engine/passes/KernelAreas.h"
#include "engine/passes/KernelFamilies.h"
#include "engine/passes/KernelRecords.h"
#include "engine/passes/PrepImage.h"
#include "engine/passes/WorkImages.h"
#include "engine/prep/LockedPlanes.h"

// The inking view of a preview call: the call's area painted grey by the share the inked points
// hold among the active points at each pixel, 0 where no inked point reaches, 255 where they alone
// do. Written as v in the destination's width (not scaled to 16 bits). 0, or RIR_FILTER_FAILED
// with the destination untouched when the host cannot make the images the view needs.
template <typename Implementation>
int32_t RenderInkingView(const ProcessContext& context, const RIR_CALL_FILTER* call)
{
    using Family = KernelFamily<Implementation>;
    ScopedHandleArray<Implementation> handles;
    FillHandleArray<Implementation>(context.points, context.pointCount, call, context.alignment,
                                    handles.array);
    const KernelAreas areas =
        ComputeKernelAreas(call->area, call->src->width, call->src->height, context.alignment, call->scale);
    const _qorImage* source = call->src;
    ScopedImage mask(*context.host, context.host->Images().CreateImage(source->width, source->height,
                                                                       source->colourType, 96, &areas.r0));
    const _qorImage* prep = ObtainPrepImage(context, call, areas, Family::kernelSet, false);
    if (!mask.Get() || !prep)
        return RIR_FILTER_FAILED;

    const std::vector<int32_t> active = ActivePoints(context);
    std::vector<float> inkFactors;
    for (int32_t k : active)
        inkFactors.push_back(context.points[k].inking != 0 ? 255.0f : 0.0f);
    const RIRHostRecord* host = context.host->Record();
    const InkingMaskInput<Implementation> input{prep,
                                                mask.Get(),
                                                areas.r0,
                                                handles.array.aligned,
                                                active.data(),
                                                inkFactors.data(),
                                                static_cast<int32_t>(active.size()),
                                                host};
    // An abort during the mask, or just after it, leaves the destination as it was.
    if (!Family::inkingMask(input) || host->checkabort(host))
        return 0;

    LockedPlanes<const float> masked(mask.Get(), areas.r0, qorLockRead);
    if (!masked.Valid())
        return 0;
    WriteGreyRows<typename Family::Writer8, typename Family::Writer16>(
        host, call,
        [&](int32_t x, int32_t y)
        {
            const float share = *masked.Planes().At(2, x, y);
            return std::isnan(share) ? 0 : static_cast<int32_t>(std::clamp(share, 0.0f, 255.0f));
        });
    return 0;
}
