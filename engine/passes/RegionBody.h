#pragma once

#include <cstdint>

#include "engine/passes/KernelVectors.h"
#include "engine/passes/ProcessContext.h"

// The region body of one kernel set: the edited image of the call's area into its destination,
// or black until the grid is built, or the inking view in a preview call with inked points. The
// source and destination must be three-plane images of 8 or 16-bit samples (the dispatch sees to it).
template <typename Implementation>
int32_t ApplyRegionBody(const ProcessContext& context, const RIR_CALL_FILTER* call);

extern template int32_t ApplyRegionBody<nvImplementationANSIC>(const ProcessContext&, const RIR_CALL_FILTER*);
extern template int32_t ApplyRegionBody<nvImplementationSSE>(const ProcessContext&, const RIR_CALL_FILTER*);
extern template int32_t ApplyRegionBody<nvImplementationSSE2>(const ProcessContext&, const RIR_CALL_FILTER*);

// Kernel-set and depth dispatch: 83 unless source and destination both have three planes of 8 or
// 16-bit samples; 0 at once for an empty area and 80 for one reaching outside either image;
// otherwise the body's result.
int32_t ProcessWithKernelSet(const ProcessContext& context, int32_t kernelSet, const RIR_CALL_FILTER* call);
