#pragma once

#include <cstdint>

#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/KeptMemory.h"
#include "engine/prep/StochasticSmoothing.h"
#include "image/ImageRecord.h"
#include "qor/thread/IThreadPool.h"

class rirHostProxy;
struct RIR_CALL_FILTER;

// What the preparation passes use of the filter object: the host and the filter's own pool, split
// into bandCount bands per step, and the memory it keeps for the rows in flight (null: memory of the
// call's own).
struct PrepResources
{
    const rirHostProxy* host;
    qor::thread::IThreadPool* pool;
    int32_t bandCount;
    KeptMemory* rowMemory = nullptr;
};

using ConvertInPass = void (*)(const _qorImage* source, const RowRing& destination, const qorRect* area);
using ConvertPass = void (*)(const _qorImage* source, _qorImage* destination, const qorRect* area);

// The functions one member of the preparation runs: per kernel set and source depth.
struct PrepKernels
{
    ConvertInPass convertIn;
    SmoothPassJob smooth;
    ConvertPass convertOut;
};

// kernelSet: a code of GetKernelImplementation (AltiVec runs the portable set); sourceBytes: 1 or 2.
const PrepKernels& PrepKernelsFor(int32_t kernelSet, int32_t sourceBytes);

// Builds the preparation image of an area into destination (three float planes over r0): the
// call's source converted over r3, smoothed r3 -> r2 -> r1 -> r0, converted out over r0 in place.
// The passes run chained, a few rows of each intermediate in flight, all of them in bands on the
// pool at each step.
// The areas are nested, r3 the largest. False, with the destination left unwritten, for a source
// without three planes, a destination that does not hold r0 in three float planes, or when the
// memory of the rows in flight cannot be had.
[[nodiscard]] bool RunBandPasses(const PrepResources& resources, const RIR_CALL_FILTER* call,
                                 _qorImage* destination, const qorRect* r3, const qorRect* r2,
                                 const qorRect* r1, const qorRect* r0, const PrepKernels& kernels);

// Runs one joined-interpolation job over the block's area in bands (even split) on the pool and
// waits for all; always 0. Each band gets a copy of the block with its own first and last row.
int32_t RunJoinedInterpolationBands(JoinedInterpolationJob job, const LSC_joined_interpolation_param& block,
                                    const PrepResources& resources);
