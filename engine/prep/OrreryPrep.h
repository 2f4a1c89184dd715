#pragma once

#include <cstdint>

#include "image/ImageRecord.h"

class rirOrrery;
struct RIR_CALL_FILTER;

// The preparation passes as the filter's region bodies and inking views call them: on the filter's
// host, pool, grid and caches, with the members of the given kernel set (a code of
// GetKernelImplementation) for the depth of the call's source. Called on the thread of the
// process call.

// The preparation image of the call's areas into destination (three float planes over r0).
void RunBandPasses(rirOrrery& filter, int32_t kernelSet, const RIR_CALL_FILTER* call, _qorImage* destination,
                   const qorRect* r3, const qorRect* r2, const qorRect* r1, const qorRect* r0);

// The LSC image of the call's factor and area, from the filter's LSC cache or built and cached;
// null before the grid is built or when the host cannot make an image.
_qorImage* GetLSCTile(rirOrrery& filter, int32_t kernelSet, const RIR_CALL_FILTER* call, const qorRect* r0,
                      const qorRect* r1);
