#pragma once

#include "image/Rect.h"

#include <cstdint>

// What image records need of a preview block buffer to lay an image over its memory. The preview's
// buffers implement it; storage is planar with rows on 16-byte boundaries.
class PreviewBufferPixels
{
public:
    virtual ~PreviewBufferPixels() = default;

    // Integer downsampling factor, never 0.
    virtual int32_t GetScale() const = 0;
    // The block's rectangle in full-resolution pixels.
    virtual qorRect* GetRect(qorRect* out) const = 0;
    // The block's rectangle at the buffer's scale.
    virtual qorRect* GetScaledRect(qorRect* out) const = 0;
    // Address of the sample at rect's corner and the strides in bytes, through each non-null out
    // pointer. False when a corner lies outside the block, the scale is not the buffer's, or the chosen
    // storage does not exist. converted selects the display-mode copy when there is one.
    virtual bool GetPixelPointer(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                                 int32_t* rowStride, int32_t* planeStride, bool converted) = 0;
    // As GetPixelPointer, but computes the buffer (and refreshes the converted copy) first.
    virtual bool GetRegion(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                           int32_t* rowStride, int32_t* planeStride, bool converted) = 0;
    // 0 RGB, 1 CMYK, 2 gray, 3 Lab.
    virtual int32_t GetColourSpace(bool converted) const = 0;
    // 1 or 2.
    virtual int32_t GetBytesPerChannel(bool converted) const = 0;
};
