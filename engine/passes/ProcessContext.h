#pragma once

#include <cstdint>
#include <vector>

#include "engine/Filter.h"
#include "engine/OrreryHandle.h"
#include "engine/TileCache.h"
#include "engine/passes/EffectPipeline.h"
#include "engine/passes/PinxPass.h"
#include "qor/thread/IThreadPool.h"

class BilateralGrid;
class rirHostProxy;
class rirOrrery;
class WorkMemory;

// Everything a process call uses of the filter object, gathered once per call so that the passes
// never reach into the filter: its host, pool, caches and grid, the points and global values read
// by the last preparation request, and the tables.
struct ProcessContext
{
    const rirHostProxy* host;
    qor::thread::IThreadPool* pool;
    int32_t bandCount;
    int32_t alignment; // of the filter's areas: 4 for the portable kernels, 16 for SSE and SSE2
    PrepTileCache* prepCache;
    LscTileCache* lscCache;
    const BilateralGrid* grid;
    WorkMemory* workMemory; // the work images' memory, kept from call to call
    const rirOrreryHandle* points;
    int32_t pointCount;
    int32_t inkedFlags;
    PinxGlobals globals;
    EffectTables tables;
};

// Result of a call whose area reaches outside its source or destination.
inline constexpr int32_t RIR_AREA_OUTSIDE_IMAGE = 80;

// Gathered from the filter once per process call.
ProcessContext MakeProcessContext(rirOrrery& filter);

// The indices of the active points in record order: the only points the passes weigh.
std::vector<int32_t> ActivePoints(const ProcessContext& context);
