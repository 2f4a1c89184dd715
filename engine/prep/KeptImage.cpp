/*
 * Lays an image record over a KeptMemory block. Lay frees the previous record, sizes the memory
 * from the tile rect and creates a single-tile record over that memory. Release frees both the
 * record and the memory.
 */
#include "engine/prep/KeptImage.h"

#include <limits>

#include "image/TiledImage.h"

KeptImage::~KeptImage()
{
    FreeImage(record_); // the record only: the memory is ours
}

_qorImage* KeptImage::Lay(int32_t width, int32_t height, int32_t colourType, int32_t sampleBytes,
                          const qorRect& rect, bool sharedPlanes)
{
    FreeImage(record_);
    record_ = nullptr;
    const int32_t channels = ChannelsOfColourType(colourType);
    if (channels == 0 || rect.width < 0 || rect.height < 0)
        return nullptr;
    // Each row is rounded up to 16 bytes: a rect 10 wide with 2-byte samples needs 20 bytes and
    // takes 32.
    const std::size_t rowStride = (std::size_t(rect.width) * std::size_t(sampleBytes) + 15) / 16 * 16;
    const std::size_t planeStride = rowStride * std::size_t(rect.height);
    // The record takes the plane stride as an int32_t, so a larger stride is refused.
    if (planeStride > std::size_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    // With shared planes only one plane's memory is reserved, and the record gets a plane stride
    // of 0.
    const std::size_t planes = sharedPlanes ? 1 : std::size_t(channels);
    const std::size_t bytes = planes * planeStride + 15; // room to align the start to 16 bytes
    uint8_t* memory = memory_.Reserve(bytes);
    if (!memory)
        return nullptr;
    record_ = CreateSingleTileImage(width, height, rect, colourType, sampleBytes, int32_t(rowStride),
                                    sharedPlanes ? 0 : int32_t(planeStride), memory, 1);
    return record_;
}

void KeptImage::Release()
{
    FreeImage(record_);
    record_ = nullptr;
    memory_.Release();
}
