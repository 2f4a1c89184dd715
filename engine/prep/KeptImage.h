#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/prep/KeptMemory.h"
#include "image/ImageRecord.h"

// One intermediate image on memory the filter object keeps from call to call (a full-resolution
// call needs hundreds of megabytes of such images). The image record is laid over the memory anew
// for each call and stays valid until the next Lay, Release or the holder's end. One call at a time
// per holder.
class KeptImage
{
public:
    KeptImage() = default;
    ~KeptImage();
    KeptImage(const KeptImage&) = delete;
    KeptImage& operator=(const KeptImage&) = delete;

    // An image of the given size, colour type and sample width whose one tile covers rect, rows
    // padded to 16 bytes like the host's own; null for a colour type of no planes, or when the
    // memory cannot be had. sharedPlanes lays every plane on the same memory, for images of which
    // only plane 0 is ever used.
    _qorImage* Lay(int32_t width, int32_t height, int32_t colourType, int32_t sampleBytes,
                   const qorRect& rect, bool sharedPlanes = false);
    // Gives the memory back; the last image laid is gone.
    void Release();

    std::size_t Bytes() const { return memory_.Bytes(); }
    // The image last laid, or null.
    const _qorImage* Image() const { return record_; }

private:
    KeptMemory memory_;
    _qorImage* record_ = nullptr;
};
