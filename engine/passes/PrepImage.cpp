#include "engine/passes/PrepImage.h"

#include "engine/HostProxy.h"
#include "engine/prep/PrepPasses.h"

namespace
{
constexpr int64_t kLargeArea = 300000;
constexpr int32_t kPreviewFactor = 8;
} // namespace

_qorImage* ObtainPrepImage(const ProcessContext& context, const RIR_CALL_FILTER* call,
                           const KernelAreas& areas, int32_t kernelSet, bool limitLargeAreas)
{
    TileCacheEntryPrep entry;
    entry.factor = call->factor;
    entry.x = call->area.x;
    entry.y = call->area.y;
    entry.width = call->area.width;
    entry.height = call->area.height;
    if (context.prepCache->Find(entry))
        return entry.image;

    const _qorImage* source = call->src;
    _qorImage* prep =
        context.host->CreateImage(source->width, source->height, source->colourType, 96, &areas.r0);
    if (!prep)
        return nullptr;
    const PrepResources resources{context.host, context.pool, context.bandCount};
    RunBandPasses(resources, call, prep, &areas.r3, &areas.r2, &areas.r1, &areas.r0,
                  PrepKernelsFor(kernelSet, BytesPerSample(source)));
    if (limitLargeAreas && int64_t(call->area.width) * call->area.height > kLargeArea &&
        call->factor != kPreviewFactor)
        context.prepCache->SetLimits(1, 0);
    entry.image = prep;
    context.prepCache->Insert(entry);
    return prep;
}
