#pragma once

#include <cstdint>

#include "engine/passes/KernelAreas.h"
#include "engine/passes/ProcessContext.h"

// The Prep image of the call's factor and area: from the Prep cache, or built over r0 by the
// preparation passes and inserted. With limitLargeAreas, an area above 300,000 pixels outside factor 8
// first shrinks the cache to one entry. The image belongs to the cache; null, with nothing cached,
// when the host could not make it or the images the passes need.
_qorImage* ObtainPrepImage(const ProcessContext& context, const RIR_CALL_FILTER* call,
                           const KernelAreas& areas, int32_t kernelSet, bool limitLargeAreas);
