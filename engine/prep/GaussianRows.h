#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/prep/TilePlanes.h"

// The separable Gaussian of plane 0: source rows blurred horizontally once each, then combined
// vertically per output row. Rows and columns beyond the source tile repeat its edge samples.

struct GaussianKernel
{
    int32_t radius = 0;
    std::vector<float> weights; // index k + radius for k = -radius .. radius, summing to 1
};

// Radius -1 derives the radius as trunc(3 sigma). Radius 0 gives the single weight 1, with which
// the blur copies its source exactly.
GaussianKernel MakeGaussianKernel(float sigma, int32_t radius);

// What differs between the kernel sets: the precision of the sums and the rounding to 16 bits.
struct GaussianRowOps
{
    // out[j] = sum over k of weights[k + radius] * line[j + k + radius], j = 0 .. width - 1. The line
    // holds width + 2 radius samples and three more of padding.
    void (*horizontal)(const float* line, const float* weights, int32_t radius, float* out, int32_t width);
    // accumulation[j] += weight * row[j], each addition rounded to float.
    void (*accumulate)(float* accumulation, const float* row, float weight, int32_t width);
    void (*toSamples16)(const float* values, uint16_t* out, int32_t width);
};

extern const GaussianRowOps kGaussianRowsAnsiC; // double sums; 16 bits: trunc(v + 0.5), clamped
extern const GaussianRowOps kGaussianRowsSSE;   // float sums; 16 bits: trunc(v), saturated
extern const GaussianRowOps kGaussianRowsSSE2;  // as SSE, with packed-integer rounding

struct GaussianArea
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Receives each blurred row y of the area: width values, padded to whole groups of four.
using BlurredRowSink = std::function<void(int32_t y, const float* values)>;

// Blurs plane 0 of source over area, row by row into sink. imageWidth and imageHeight bound the
// source rows and columns that are read, as the image's edges do.
void BlurPlane(const TilePlanes<const float>& source, int32_t imageWidth, int32_t imageHeight,
               const GaussianArea& area, const GaussianKernel& kernel, const GaussianRowOps& ops,
               const BlurredRowSink& sink);
void BlurPlane(const TilePlanes<const uint16_t>& source, int32_t imageWidth, int32_t imageHeight,
               const GaussianArea& area, const GaussianKernel& kernel, const GaussianRowOps& ops,
               const BlurredRowSink& sink);
