#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"
#include "engine/passes/KernelVectors.h"

// The mask phase of the inking view: over r0, the share of the inked points among the active
// points at each pixel of the Prep image, times 255, stored in plane 2 of the mask image.
template <typename Implementation> struct InkingMaskInput
{
    const _qorImage* prep;
    _qorImage* mask;
    qorRect r0;
    const KernelHandle<Implementation>* handles;
    // Active points in record order, and 255 for an inked one, 0 for the others.
    const int32_t* activePoints;
    const float* inkFactors;
    int32_t activeCount;
    const RIRHostRecord* host;
};

// False when the host asked to stop before the last row.
bool InkingMaskAnsiC(const InkingMaskInput<nvImplementationANSIC>& input);
bool InkingMaskSSE(const InkingMaskInput<nvImplementationSSE>& input);
bool InkingMaskSSE2(const InkingMaskInput<nvImplementationSSE2>& input);

inline constexpr float kInkingBackground = 0.000001f;
