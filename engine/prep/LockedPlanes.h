#pragma once

#include <cstdint>

#include "engine/prep/TilePlanes.h"
#include "image/ImageRecord.h"

// Holds the lock of one rectangle of an image for the life of a pass and addresses the tile that
// holds it. An image whose tiles do not hold the rectangle gives no planes (Valid is false).
template <typename Sample> class LockedPlanes
{
public:
    LockedPlanes(const _qorImage* image, const qorRect& rect, int32_t mode) : image_(image)
    {
        image_->accessors->lock(image_, &rect, mode, &lock_);
        if (Valid())
        {
            const qorTileView& view = lock_.views[0];
            planes_ = {static_cast<Sample*>(view.data),
                       view.planeStride / static_cast<int32_t>(sizeof(Sample)),
                       view.rowStride / static_cast<int32_t>(sizeof(Sample)),
                       view.x,
                       view.y,
                       view.width,
                       view.height};
        }
    }

    ~LockedPlanes() { image_->accessors->unlock(image_, &lock_); }

    LockedPlanes(const LockedPlanes&) = delete;
    LockedPlanes& operator=(const LockedPlanes&) = delete;

    bool Valid() const { return lock_.views != nullptr && lock_.columns > 0 && lock_.rows > 0; }
    const TilePlanes<Sample>& Planes() const { return planes_; }

private:
    const _qorImage* image_;
    qorTileLock lock_{};
    TilePlanes<Sample> planes_;
};

// Whether an image holds at least three planes of the given sample type.
template <typename Sample> bool HasThreePlanesOf(const _qorImage* image)
{
    return image != nullptr && image->channels >= 3 && BytesPerSample(image) == int32_t(sizeof(Sample));
}
