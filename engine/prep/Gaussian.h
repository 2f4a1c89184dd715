#pragma once

#include <cstdint>

#include "image/ImageRecord.h"

// The separable Gaussian over an area, on the calling thread (see GaussianRows.h). The float
// members blur plane 0 of a three-plane float image (planes 1 and 2 of the destination area are
// left undefined); the 16-bit members blur a one-plane 16-bit image. Radius -1 derives the radius
// as trunc(3 sigma); radius 0 copies the area.

void GaussianFloatAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                        int32_t radius);
void GaussianFloatSSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                      int32_t radius);
void GaussianFloatSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                       int32_t radius);

// Rounds half up.
void Gaussian16AnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                     int32_t radius);
// Truncate, so they may give one unit less than the portable member.
void Gaussian16SSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                   int32_t radius);
void Gaussian16SSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                    int32_t radius);

using GaussianPass = void (*)(const _qorImage* source, _qorImage* destination, const qorRect* area,
                              float sigma, int32_t radius);
