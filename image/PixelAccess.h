#pragma once

#include "image/ImageRecord.h"
#include "image/Samples.h"

#include <cstdint>

// Reads and writes single samples of one plane at a time, keeping a read-write lock from Begin to
// End. Other planes are left untouched, which lets one channel of a colour image be replaced.
// ValueSample is the width of the values handed to Put (16-bit values into 8-bit samples keep the
// high byte).
template <typename Sample, typename ValueSample = Sample> class PixelAccess
{
public:
    using Value = SampleValue<ValueSample>;
    static constexpr int32_t sampleSize = sizeof(Sample);

    PixelAccess() = default;
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;
    ~PixelAccess() { End(); }

    void Begin(const _qorImage* image, const qorRect* area)
    {
        End();
        image_ = image;
        qorRect clamped;
        clamped.x = ClampInt(area->x, 0, image->width - 1);
        clamped.y = ClampInt(area->y, 0, image->height - 1);
        clamped.width = ClampInt(area->x + area->width - clamped.x, 1, image->width - clamped.x);
        clamped.height = ClampInt(area->y + area->height - clamped.y, 1, image->height - clamped.y);
        const qorRect corner{clamped.x, clamped.y, 1, 1};
        image->accessors->lock(image, &corner, qorLockReadWrite, &lock_);
        const qorRect locked{lock_.x, lock_.y, lock_.width, lock_.height};
        whole_ = lock_.columns > 0 && RectContains(&locked, &clamped);
        if (lock_.views)
            view_ = lock_.views[0];
        else
            UseSink(clamped.x, clamped.y);
    }

    // Returns the view width minus the distance from the view's left edge.
    int32_t MoveTo(int32_t x, int32_t y)
    {
        if (!whole_)
        {
            const int32_t cx = ClampInt(x, 0, image_->width - 1);
            const int32_t cy = ClampInt(y, 0, image_->height - 1);
            if (!ViewHolds(view_, cx, cy) && !SelectView(cx, cy))
            {
                if (lock_.views)
                    image_->accessors->unlock(image_, &lock_);
                const qorRect pixel{cx, cy, 1, 1};
                image_->accessors->lock(image_, &pixel, qorLockReadWrite, &lock_);
                if (!SelectView(cx, cy))
                    UseSink(cx, cy);
            }
        }
        dx_ = x - view_.x;
        dy_ = y - view_.y;
        pointer_ = static_cast<uint8_t*>(view_.data) + ClampInt(dy_, 0, view_.height - 1) * view_.rowStride +
                   ClampInt(dx_, 0, view_.width - 1) * sampleSize;
        return view_.width - dx_;
    }

    void Advance()
    {
        ++dx_;
        if (dx_ <= 0)
            return; // still left of the view: column 0 repeats
        if (dx_ < view_.width)
            pointer_ += sampleSize;
        else if (!whole_ && view_.x + view_.width < image_->width)
            MoveTo(view_.x + view_.width, view_.y + dy_);
    }

    SampleValue<Sample> Get(int32_t plane) const
    {
        return LoadSample<Sample>(pointer_ + plane * view_.planeStride);
    }

    Value Put(Value value, int32_t plane)
    {
        const SampleValue<Sample> stored = ConvertSample<ValueSample, Sample>(value);
        StoreSample<Sample>(pointer_ + plane * view_.planeStride, static_cast<Sample>(stored));
        return stored;
    }

    void End()
    {
        if (image_ && lock_.views)
            image_->accessors->unlock(image_, &lock_);
    }

private:
    static bool ViewHolds(const qorTileView& view, int32_t x, int32_t y)
    {
        return x >= view.x && y >= view.y && x < view.x + view.width && y < view.y + view.height;
    }

    bool SelectView(int32_t x, int32_t y)
    {
        for (int32_t i = 0; i < lock_.columns * lock_.rows; ++i)
            if (ViewHolds(lock_.views[i], x, y))
            {
                view_ = lock_.views[i];
                return true;
            }
        return false;
    }

    // No tile holds the position: writes land in a scratch sample and reads see it.
    void UseSink(int32_t x, int32_t y)
    {
        thread_local uint8_t sink[16];
        view_ = qorTileView{sink, 0, 0, x, y, 1, 1};
    }

    const _qorImage* image_ = nullptr;
    bool whole_ = false;
    qorTileLock lock_{-1, -1, 0, 0, 0, 0, qorLockReadWrite, nullptr};
    qorTileView view_{};
    uint8_t* pointer_ = nullptr;
    int32_t dx_ = 0;
    int32_t dy_ = 0;
};
