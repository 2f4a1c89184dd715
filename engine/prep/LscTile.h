#pragma once

#include <array>
#include <cstdint>

#include "engine/TileCache.h"
#include "engine/prep/Gaussian.h"
#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/KeptImage.h"
#include "engine/prep/PrepPasses.h"

class BilateralGrid;
struct RIR_CALL_FILTER;

// The local-luminance (LSC) image of a call's kernel area: the bilateral grid read back over r1,
// blurred over r0, and the two combined so that the blur departs from the read-back by at most 40
// steps of 32 down and 70 up. One 16-bit plane of multiples of 32 over r0, owned by the LSC cache.

struct LscResources
{
    PrepResources prep; // host, pool and band count
    const BilateralGrid* grid;
    LscTileCache* cache;
    std::array<KeptImage, 2>* scratch; // kept memory of the read-back and its blur
    KeptImage* kept;                   // of the LSC image of a large area (see MakeCacheMissImage)
};

// Combines the grid read-back and its blur over area into the LSC image (all one 16-bit plane).
using LscCombinePass = void (*)(const _qorImage* readBack, const _qorImage* blurred, _qorImage* lsc,
                                const qorRect* area);

// What differs between the six members: the read-back job of the source depth, and the 16-bit
// Gaussian and the writer of the kernel set.
struct LscKernels
{
    JoinedInterpolationJob interpolate;
    GaussianPass blur;
    LscCombinePass combine;
};

// kernelSet: a code of GetKernelImplementation (AltiVec runs the portable set); sourceBytes: 1 or 2.
const LscKernels& LscKernelsFor(int32_t kernelSet, int32_t sourceBytes);

// The LSC image of the call's factor and area from the cache, or built and inserted. Null when the
// grid is not built or one of the images cannot be made; then nothing is cached.
_qorImage* GetLSCTile(const LscResources& resources, const RIR_CALL_FILTER* call, const qorRect* r0,
                      const qorRect* r1, const LscKernels& kernels);
