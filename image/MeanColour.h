#pragma once

#include "image/ImageRecord.h"

#include <cstdint>

// The largest radius the callers use: three pixels at full resolution, fewer when subsampled.
inline constexpr int32_t kLargestMeanColourRadius = 3;

// The mean of planes 0, 1 and 2 over the (2r + 1) square around centre, r = trunc(radius) held to
// 0 .. kLargestMeanColourRadius (NaN counts as 0), each scaled to 0..1. Positions outside the image
// count as the nearest edge pixel; a gray image gives its one plane three times. Always 0.
int32_t SampleMeanColour(const _qorImage* image, const qorPoint* centre, double radius, double* out);
