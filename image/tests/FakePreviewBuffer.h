#pragma once

#include "image/PreviewBufferPixels.h"

#include <cstdint>
#include <vector>

// A block buffer over planar 8-bit or 16-bit memory, as the preview keeps its blocks.
class FakePreviewBuffer : public PreviewBufferPixels
{
public:
    FakePreviewBuffer(qorRect fullRect, int32_t scale, int32_t mode, int32_t bytesPerChannel)
        : fullRect_(fullRect), scale_(scale), mode_(mode), bytes_(bytesPerChannel)
    {
        // DivideRect truncates, so the scaled rectangle may be one sample smaller than rounding up
        // would give.
        DivideRect(&scaledRect_, &fullRect_, scale_);
        // Example: a scaled width of 10 with 2-byte channels gives (20 + 15) / 16 * 16 = 32.
        rowStride_ = (scaledRect_.width * bytes_ + 15) / 16 * 16;
        planeStride_ = rowStride_ * scaledRect_.height;
        // The 16 extra bytes cover the shift that Storage applies for alignment.
        storage_.resize(static_cast<size_t>(planeStride_) * 4 + 16);
    }

    int32_t GetScale() const override { return scale_; }
    qorRect* GetRect(qorRect* out) const override { return CopyRect(out, &fullRect_); }
    qorRect* GetScaledRect(qorRect* out) const override { return CopyRect(out, &scaledRect_); }

    bool GetPixelPointer(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                         int32_t* rowStride, int32_t* planeStride, bool) override
    {
        if (refuse || scale != scale_ || !RectContains(&fullRect_, rect))
            return false;
        // Full-resolution offsets are divided by the scale. Example: fullRect.x 8, rect.x 20 and
        // scale 4 give column 3.
        const int32_t column = (rect->x - fullRect_.x) / scale_;
        const int32_t row = (rect->y - fullRect_.y) / scale_;
        // Each output is optional, and a null pointer is skipped.
        if (data)
            *data = Storage() + row * rowStride_ + column * bytes_;
        // The pixel stride equals the sample size, so the planes are separate and not interleaved.
        if (pixelStride)
            *pixelStride = bytes_;
        if (rowStride)
            *rowStride = rowStride_;
        if (planeStride)
            *planeStride = planeStride_;
        return true;
    }

    bool GetRegion(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride, int32_t* rowStride,
                   int32_t* planeStride, bool converted) override
    {
        ++computeCount;
        return GetPixelPointer(rect, scale, data, pixelStride, rowStride, planeStride, converted);
    }

    int32_t GetColourSpace(bool) const override { return mode_; }
    int32_t GetBytesPerChannel(bool) const override { return bytes_; }

    uint8_t* Storage()
    {
        auto address = reinterpret_cast<uintptr_t>(storage_.data());
        // The modulo makes an address that is already aligned move by 0 instead of 16.
        return storage_.data() + ((16 - address % 16) % 16);
    }

    bool refuse = false;
    int computeCount = 0;

private:
    qorRect fullRect_;
    qorRect scaledRect_{};
    int32_t scale_;
    int32_t mode_;
    int32_t bytes_;
    int32_t rowStride_ = 0;
    int32_t planeStride_ = 0;
    std::vector<uint8_t> storage_;
};
