#pragma once

#include <cstdint>

#include "engine/OrreryHandle.h"
#include "engine/interface/RirInterface.h"
#include "engine/passes/KernelVectors.h"

// The falloff and step count a point gets when its stored size makes them unusable: those of size 0.
inline constexpr float kSmallestSizeFalloff = 1.536e9f / 5;

// Fills one record per control point, in record order, inactive points included. width and height
// are those of the call's (subsampled) source. A point whose size left no step (sizes at or below
// -5) or a negative or non-finite falloff is treated as a point of size 0, so that every feature
// distance stays at least 1 and every weight finite.
template <typename Implementation>
void FillHandleArray(const rirOrreryHandle* points, int32_t count, const RIR_CALL_FILTER* call,
                     int32_t alignment, HandleArray<Implementation>& array);

extern template void FillHandleArray<nvImplementationANSIC>(const rirOrreryHandle*, int32_t,
                                                            const RIR_CALL_FILTER*, int32_t,
                                                            HandleArray<nvImplementationANSIC>&);
extern template void FillHandleArray<nvImplementationSSE>(const rirOrreryHandle*, int32_t,
                                                          const RIR_CALL_FILTER*, int32_t,
                                                          HandleArray<nvImplementationSSE>&);
extern template void FillHandleArray<nvImplementationSSE2>(const rirOrreryHandle*, int32_t,
                                                           const RIR_CALL_FILTER*, int32_t,
                                                           HandleArray<nvImplementationSSE2>&);
