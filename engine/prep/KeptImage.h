#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/ImageRecord.h"

// The memory of one intermediate image, kept by the filter object from call to call: a
// full-resolution call needs hundreds of megabytes of such images, and making them afresh and first
// touching their pages in every call cost about as much as the passes that fill them. The memory
// grows when an area needs more than it holds, and is made anew at the area's size when that needs
// less than a quarter of it, so that small tiles after a full-resolution call keep no full-resolution
// memory. The image record is laid over it anew for each call and stays valid until the next Lay,
// Release or the holder's end. One call at a time per holder.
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

    std::size_t Bytes() const { return bytes_; }
    // The image last laid, or null.
    const _qorImage* Image() const { return record_; }

private:
    std::unique_ptr<uint8_t[]> memory_;
    std::size_t bytes_ = 0;
    _qorImage* record_ = nullptr;
};
