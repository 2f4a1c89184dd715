#pragma once

#include "image/ImageRecord.h"
#include "image/Samples.h"

#include <cstdint>
#include <limits>
#include <xmmintrin.h>

// Reads an image pixel by pixel along rows, answering positions outside the tile that holds them
// with the nearest edge sample. Locks once per area (whole) or per tile band (banded), never per
// pixel. Prefetch adds non-temporal prefetches of every served plane, one cache line ahead.
template <typename Sample, int Planes, bool Prefetch> class PixelCursor
{
public:
    using SampleType = Sample;
    using Value = SampleValue<Sample>;
    static constexpr int32_t sampleSize = sizeof(Sample);

    PixelCursor() = default;
    // A copy never shares the lock of its original: it begins anew over the same clamped area.
    PixelCursor(const PixelCursor& other)
    {
        if (other.image_)
            Begin(other.image_, &other.rect_);
    }
    PixelCursor& operator=(const PixelCursor& other)
    {
        if (this != &other)
        {
            End();
            if (other.image_)
                Begin(other.image_, &other.rect_);
        }
        return *this;
    }
    ~PixelCursor() { End(); }

    void Begin(const _qorImage* image, const qorRect* area)
    {
        End();
        image_ = image;
        rect_.x = ClampInt(area->x, 0, image->width - 1);
        rect_.y = ClampInt(area->y, 0, image->height - 1);
        rect_.width = ClampInt(area->x + area->width - rect_.x, 1, image->width - rect_.x);
        rect_.height = ClampInt(area->y + area->height - rect_.y, 1, image->height - rect_.y);
        const qorRect corner{rect_.x, rect_.y, 1, 1};
        image->accessors->lock(image, &corner, qorLockRead, &lock_);
        const qorRect locked{lock_.x, lock_.y, lock_.width, lock_.height};
        whole_ = lock_.columns > 0 && RectContains(&locked, &rect_);
        if (!whole_)
            image->accessors->unlock(image, &lock_);
        view_ = nullptr;
    }

    // Returns the samples from the position to the right edge of the view that holds it.
    int32_t MoveTo(int32_t x, int32_t y)
    {
        SelectView(x, y);
        const int32_t row = ClampInt(y - view_->y, 0, view_->height - 1);
        const int32_t dx = x - view_->x;
        const int32_t column = ClampInt(dx, 0, view_->width - 1);
        row_ = row;
        pointer_ = static_cast<uint8_t*>(view_->data) + row * view_->rowStride + column * sampleSize;
        if (dx < 0)
        {
            step_ = 0;
            run_ = -dx - 1;
        }
        else if (dx < view_->width)
        {
            step_ = sampleSize;
            run_ = view_->width - dx - 1;
        }
        else
        {
            step_ = 0;
            run_ = std::numeric_limits<int32_t>::max();
        }
        PrefetchPlanes(pointer_);
        return view_->width - column;
    }

    void Advance()
    {
        if (--run_ >= 0)
        {
            pointer_ += step_;
            if (Prefetch && (reinterpret_cast<uintptr_t>(pointer_) & 63) == 0)
                PrefetchPlanes(pointer_ + 64);
            return;
        }
        if (step_ == 0)
        {
            // The left edge has been repeated; the pointer already addresses column 0.
            step_ = sampleSize;
            run_ = view_->width - 1;
            return;
        }
        if (viewsLeft_ > 0)
        {
            --viewsLeft_;
            ++view_;
            planeStride_ = view_->planeStride;
            pointer_ = static_cast<uint8_t*>(view_->data) + row_ * view_->rowStride;
            run_ = view_->width - 1;
            PrefetchPlanes(pointer_);
            return;
        }
        step_ = 0;
        run_ = std::numeric_limits<int32_t>::max();
    }

    Value Get(int32_t plane) const { return LoadSample<Sample>(pointer_ + plane * planeStride_); }

    // Safe when nothing is locked, and more than once.
    void End()
    {
        if (image_ && lock_.views)
            image_->accessors->unlock(image_, &lock_);
        view_ = nullptr;
    }

    const qorRect& Area() const { return rect_; }
    bool Whole() const { return whole_; }

private:
    // A whole cursor keeps its lock; a banded one locks the band from the position to the area's right
    // end unless the tile it holds already has the row. Either way the view holding x is chosen.
    void SelectView(int32_t x, int32_t y)
    {
        const int32_t cx = ClampInt(x, 0, image_->width - 1);
        const int32_t cy = ClampInt(y, 0, image_->height - 1);
        if (!whole_ && (!lock_.views || cy - lock_.y < 0 || cy - lock_.y >= lock_.height))
        {
            if (lock_.views)
                image_->accessors->unlock(image_, &lock_);
            const qorRect band{cx, cy, rect_.x + rect_.width - cx, 1};
            image_->accessors->lock(image_, &band, qorLockRead, &lock_);
        }
        if (!lock_.views)
        {
            // No tile holds the band: read zeros rather than stray memory.
            emptyView_ = qorTileView{const_cast<uint8_t*>(zeros), 0, 0, cx, cy, 1, 1};
            view_ = &emptyView_;
            viewsLeft_ = 0;
            planeStride_ = 0;
            return;
        }
        view_ = &lock_.views[0];
        viewsLeft_ = lock_.columns - 1;
        while (viewsLeft_ > 0 && cx >= view_->x + view_->width)
        {
            ++view_;
            --viewsLeft_;
        }
        planeStride_ = view_->planeStride;
    }

    void PrefetchPlanes(const uint8_t* address) const
    {
        if constexpr (Prefetch)
            for (int32_t plane = 0; plane < Planes; ++plane)
                _mm_prefetch(reinterpret_cast<const char*>(address + plane * planeStride_), _MM_HINT_NTA);
    }

    alignas(16) static constexpr uint8_t zeros[16] = {};

    const _qorImage* image_ = nullptr;
    qorRect rect_{};
    bool whole_ = false;
    qorTileLock lock_{-1, -1, 0, 0, 0, 0, qorLockRead, nullptr};
    const qorTileView* view_ = nullptr;
    int32_t viewsLeft_ = 0;
    int32_t planeStride_ = 0;
    int32_t row_ = 0;
    int32_t step_ = 0;
    int32_t run_ = 0;
    uint8_t* pointer_ = nullptr;
    qorTileView emptyView_{};
};
