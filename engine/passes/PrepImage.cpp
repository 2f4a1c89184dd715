#include "engine/passes/PrepImage.h"

#include "engine/HostProxy.h"
#include "engine/prep/PrepPasses.h"

_qorImage* ObtainPrepImage(const ProcessContext& context, const RIR_CALL_FILTER* call,
                           const KernelAreas& areas, int32_t kernelSet, bool limitLargeAreas)
{
    TileCacheEntryPrep entry;
    entry.SetKey(call->factor, call->area);
    if (context.prepCache->Find(entry))
        return entry.image;
    context.prepCache->MakeRoom();

    const _qorImage* source = call->src;
    _qorImage* prep =
        context.host->CreateImage(source->width, source->height, source->colourType, 96, &areas.r0);
    if (!prep)
        return nullptr;
    const PrepResources resources{context.host, context.pool, context.bandCount};
    // An image the passes could not fill must never reach the cache, where every later call of
    // the area would find it.
    if (!RunBandPasses(resources, call, prep, &areas.r3, &areas.r2, &areas.r1, &areas.r0,
                       PrepKernelsFor(kernelSet, BytesPerSample(source))))
    {
        context.host->FreeImage(prep);
        return nullptr;
    }
    if (limitLargeAreas && IsLargeCacheArea(call->area, call->factor))
        context.prepCache->SetLimits(1, 0);
    entry.image = prep;
    context.prepCache->Insert(entry);
    return prep;
}
