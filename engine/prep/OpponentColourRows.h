#pragma once

#include <cstdint>

// Per-row kernels of the opponent-colour conversions. The conversion in maps three 8-bit or 16-bit
// samples (8-bit samples count as v * 257) to luma Y and chroma Cb, Cr; the conversion out maps
// Y, Cb, Cr to the opponent values O1, O2, O3 of the preparation image. Together they give, to one
// part in ten thousand, O1 = (R + G + B) / 2, O2 = 2 (G - R), O3 = G - B. The two matrices belong
// together: changing one without the other breaks that product.
//
// The portable members accumulate in double precision, the SSE and SSE2 members in single precision
// with the products summed in the order of the formulas; SSE and SSE2 give identical results.

namespace opponent
{
// Conversion in: Y = 0.299 P0 + 0.578 P1 + 0.144 P2 (not the television luma weights).
constexpr float kYFromP0 = 0.299f, kYFromP1 = 0.578f, kYFromP2 = 0.144f;
constexpr float kCbFromP0 = -0.169f, kCbFromP1 = -0.331f, kCbFromP2 = 0.5f;
constexpr float kCrFromP0 = 0.5f, kCrFromP1 = -0.419f, kCrFromP2 = -0.081f;

// Conversion out.
constexpr float kO1FromY = 1.4691f, kO1FromCb = 0.63115f, kO1FromCr = 0.3348f;
constexpr float kO2FromCb = -0.6856f, kO2FromCr = -4.2318f;
constexpr float kO3FromCb = -2.1159f, kO3FromCr = -0.7152f;

void ConvertInRowAnsiC(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertInRowAnsiC(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertOutRowAnsiC(const float* const (&source)[3], float* const (&destination)[3], int32_t count);

void ConvertInRowSSE(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertInRowSSE(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertOutRowSSE(const float* const (&source)[3], float* const (&destination)[3], int32_t count);

void ConvertInRowSSE2(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertInRowSSE2(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count);
void ConvertOutRowSSE2(const float* const (&source)[3], float* const (&destination)[3], int32_t count);
} // namespace opponent
