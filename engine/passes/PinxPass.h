#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"
#include "engine/passes/KernelVectors.h"

// The pinx pass: for every pixel of the kernel area it weighs the active control points by a
// distance that mixes position and colour, blends their values and adds the global terms, writing
// the maps the effect pass reads:
//   work image 1 plane 0: brightness (float)    work image 2: contrast, shadow, target (16-bit)
//   work image 4 plane 0: structure (float)     work image 3: colour through the matrices (16-bit)

// The global values as the filter holds them.
struct PinxGlobals
{
    float matrix[9]; // 1024 stands for 1.0
    float brightness;
    float structure; // "GlobalStructure", unscaled
    float shadow;    // "GlobalShadow", unscaled
};

// What every band of one call shares: read only while the pass runs.
struct PinxShared
{
    const RIRHostRecord* host;
    // Indices of the active points, in record order: an inactive point costs nothing per pixel.
    const int32_t* activePoints;
    int32_t activeCount;
    PinxGlobals globals;
};

// One band's block, copied into its task. All images cover area (r0) in source coordinates.
template <typename Implementation> struct pinx_loop_params
{
    int32_t first_row;
    int32_t last_row; // inclusive; below first_row for an empty band
    _qorImage* brightness_map;
    _qorImage* tone_map;
    _qorImage* colour_map;
    _qorImage* structure_map;
    _qorImage* prep_image;
    qorRect area;
    const RIR_CALL_FILTER* call;
    const HandleArray<Implementation>* handles;
};

// The global terms a band derives once: G the global matrix as factors, S_g, H_g and B_g.
struct PinxGlobalTerms
{
    float matrix[3][3];
    float structure;
    float shadow;
    float brightness;
};
PinxGlobalTerms DerivePinxGlobalTerms(const PinxGlobals& globals);

// The members, per kernel set and source depth. The portable ones divide exactly and round half up;
// the SSE and SSE2 ones take the processor's reciprocal estimate and truncate.
void InterpolateHandles8AnsiC(const PinxShared& shared, pinx_loop_params<nvImplementationANSIC> block);
void InterpolateHandles16AnsiC(const PinxShared& shared, pinx_loop_params<nvImplementationANSIC> block);
void InterpolateHandles8SSE(const PinxShared& shared, pinx_loop_params<nvImplementationSSE> block);
void InterpolateHandles16SSE(const PinxShared& shared, pinx_loop_params<nvImplementationSSE> block);
void InterpolateHandles8SSE2(const PinxShared& shared, pinx_loop_params<nvImplementationSSE2> block);
void InterpolateHandles16SSE2(const PinxShared& shared, pinx_loop_params<nvImplementationSSE2> block);

template <typename Implementation>
using PinxJob = void (*)(const PinxShared&, pinx_loop_params<Implementation>);
