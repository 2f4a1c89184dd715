/*
 * Builds a call's ProcessContext from the filter's state and hands it to the chosen kernel set's
 * processing, and lists the active points.
 */
#include <algorithm>

#include "engine/Orrery.h"
#include "engine/passes/RegionBody.h"
#include "engine/prep/BandScheduling.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"

ProcessContext MakeProcessContext(rirOrrery& filter)
{
    // Value-initialised, so any field not set below starts at zero.
    ProcessContext context{};
    context.host = &filter.Host();
    context.pool = &filter.Pool();
    context.bandCount = DefaultBandCount();
    context.alignment = filter.Alignment();
    context.prepCache = &filter.PrepCache();
    context.lscCache = &filter.LscCache();
    context.grid = &filter.Grid();
    context.workMemory = &filter.Work();
    context.points = filter.Handles();
    context.pointCount = filter.HandleCount();
    context.inkedFlags = filter.InkedFlags();
    const OrreryGlobals& globals = filter.Globals();
    std::copy(std::begin(globals.matrix), std::end(globals.matrix), context.globals.matrix);
    context.globals.brightness = globals.brightness;
    context.globals.structure = globals.structure;
    context.globals.shadow = globals.shadow;
    context.tables = {&filter.Tables(), &filter.Tones(), filter.Mutes().shadow};
    return context;
}

std::vector<int32_t> ActivePoints(const ProcessContext& context)
{
    std::vector<int32_t> active;
    // Indices in record order; they index the handle array, which holds a record for every point,
    // inactive ones included.
    for (int32_t k = 0; k < context.pointCount; ++k)
        if (context.points[k].active)
            active.push_back(k);
    return active;
}

// The kernel set is asked on every call, so that a forced set takes effect at once.
int32_t rirOrrery::Process(RIR_CALL_FILTER* call)
{
    // The context is rebuilt on each call, so it reflects the filter's points and globals as they
    // stand now.
    return ProcessWithKernelSet(MakeProcessContext(*this), GetKernelImplementation(), call);
}
