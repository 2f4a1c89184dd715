#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "image/ImageRecord.h"

namespace enginetest
{

struct ImageDeleter
{
    void operator()(_qorImage* image) const;
};
using ImagePtr = std::unique_ptr<_qorImage, ImageDeleter>;

using SampleFunction = std::function<int32_t(int32_t x, int32_t y, int32_t plane)>;

// A one-tile RGB image with its own memory, 1 or 2 bytes per sample, filled from sample(x, y, plane).
ImagePtr MakeRgbImage(int32_t width, int32_t height, int32_t bytesPerSample, const SampleFunction& sample);

// The same with every pixel the given colour.
ImagePtr MakeUniformImage(int32_t width, int32_t height, int32_t bytesPerSample, int32_t red, int32_t green,
                          int32_t blue);

// Sample (x, y) of a plane of a one-tile image with 1, 2 or 4-byte samples (floats read as float).
double SampleAt(const _qorImage* image, int32_t x, int32_t y, int32_t plane);
void SetSampleAt(_qorImage* image, int32_t x, int32_t y, int32_t plane, double value);

} // namespace enginetest
