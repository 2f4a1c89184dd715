/*
 * Returns the call's Prep image from the cache, or builds it on a miss. The entry is keyed by the
 * call's factor and area. A miss makes an image over r0 through MakeCacheMissImage and fills it
 * with the preparation band passes over r3 to r0. Only a filled image is inserted.
 */
#include "engine/passes/PrepImage.h"

#include "engine/HostProxy.h"
#include "engine/passes/WorkImages.h"
#include "engine/prep/CacheMissImage.h"
#include "engine/prep/PrepPasses.h"

_qorImage* ObtainPrepImage(const ProcessContext& context, const RIR_CALL_FILTER* call,
                           const KernelAreas& areas, int32_t kernelSet, bool limitLargeAreas)
{
    TileCacheEntryPrep entry;
    entry.SetKey(call->factor, call->area);
    // A hit returns the cached image without running any pass.
    if (context.prepCache->Find(entry))
        return entry.image;

    const _qorImage* source = call->src;
    _qorImage* prep =
        MakeCacheMissImage(*context.prepCache, context.workMemory->prepImage, *context.host, entry,
                           source->width, source->height, source->colourType, sizeof(float), areas.r0);
    if (!prep)
        return nullptr;
    const PrepResources resources{context.host, context.pool, context.bandCount,
                                  &context.workMemory->prepRows};
    // An image the passes could not fill must never reach the cache, where every later call of
    // the area would find it.
    if (!RunBandPasses(resources, call, prep, &areas.r3, &areas.r2, &areas.r1, &areas.r0,
                       PrepKernelsFor(kernelSet, BytesPerSample(source))))
    {
        entry.Release(*context.host);
        return nullptr;
    }
    // For a large area, limits the cache to one entry before the new image is inserted.
    if (limitLargeAreas && IsLargeCacheArea(call->area, call->factor))
        context.prepCache->SetLimits(1, 0);
    context.prepCache->Insert(entry);
    return prep;
}
