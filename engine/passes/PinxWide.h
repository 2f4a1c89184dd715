#pragma once

#include <cstdint>
#include <xmmintrin.h>

#include "engine/passes/PinxPass.h"

// What of an active point's terms stays the same along a row (dySquared) or for the whole band
// (target: brightness + c0), in four equal lanes.
struct PinxPointTerms
{
    __m128 dySquared;
    __m128 target;
};

// One row of the SSE2 pinx member as its wide groups read it: the active points and their terms,
// the Prep and source rows and the brightness and structure rows, each addressed from the area's
// left column (left in source coordinates), and room for the points' weights.
template <typename Sample> struct WidePinxRow
{
    const KernelHandle<nvImplementationSSE2>* handles;
    const PinxPointTerms* terms;
    int32_t pointCount;
    const PinxGlobalTerms* global;
    const float* prep[3];
    const Sample* source[3];
    float* brightness;
    float* structure;
    int32_t left;
    float* weights; // room for eight floats per point
};

// The SSE2 member's eight pixels from column i (counted from the area's left edge) in AVX2 lanes,
// where WideKernelsAvailable, with its operations in its order lane by lane and so its values bit
// for bit: brightness and structure stored in their rows, the tone and colour samples returned.
void InterpolateGroupWide(const WidePinxRow<uint8_t>& row, int32_t i, uint16_t (&tone)[3][8],
                          uint16_t (&colour)[3][8]);
void InterpolateGroupWide(const WidePinxRow<uint16_t>& row, int32_t i, uint16_t (&tone)[3][8],
                          uint16_t (&colour)[3][8]);
