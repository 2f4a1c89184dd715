/*
 * Connects the filter to the preparation passes. It gathers the filter's host, pool and default
 * band count, and picks the kernel members for the given kernel set and the depth of the call's
 * source.
 */
#include "engine/prep/OrreryPrep.h"

#include "engine/Orrery.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/LscTile.h"
#include "engine/prep/PrepPasses.h"
#include "qor/thread/ThreadPool.h"

namespace
{
PrepResources ResourcesOf(rirOrrery& filter)
{
    // The band count is taken afresh on each call rather than being stored on the filter.
    return {&filter.Host(), &filter.Pool(), DefaultBandCount()};
}
} // namespace

void RunBandPasses(rirOrrery& filter, int32_t kernelSet, const RIR_CALL_FILTER* call, _qorImage* destination,
                   const qorRect* r3, const qorRect* r2, const qorRect* r1, const qorRect* r0)
{
    // The depth of call->src selects the 8-bit or 16-bit conversion in.
    RunBandPasses(ResourcesOf(filter), call, destination, r3, r2, r1, r0,
                  PrepKernelsFor(kernelSet, BytesPerSample(call->src)));
}

_qorImage* GetLSCTile(rirOrrery& filter, int32_t kernelSet, const RIR_CALL_FILTER* call, const qorRect* r0,
                      const qorRect* r1)
{
    const LscResources resources = {ResourcesOf(filter), &filter.Grid(), &filter.LscCache()};
    return GetLSCTile(resources, call, r0, r1, LscKernelsFor(kernelSet, BytesPerSample(call->src)));
}
