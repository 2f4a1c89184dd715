#include "engine/passes/WorkImages.h"

#include <new>

#include "image/TiledImage.h"

WorkMemory::~WorkMemory()
{
    FreeRecords();
}

void WorkMemory::FreeRecords()
{
    for (_qorImage* image :
         {images_.brightness, images_.tone, images_.colour, images_.structure, images_.blurred})
        FreeImage(image); // the records only: the memory is ours
    images_ = {};
}

_qorImage* WorkMemory::LayImage(Block& block, const _qorImage* source, const qorRect& rect,
                                int32_t sampleBytes, bool planesShared)
{
    if (rect.width < 0 || rect.height < 0)
        return nullptr;
    // Rows padded to 16 bytes, as the host pads its own images, for the vector kernels.
    const std::size_t rowStride = (std::size_t(rect.width) * std::size_t(sampleBytes) + 15) / 16 * 16;
    const std::size_t planeStride = rowStride * std::size_t(rect.height);
    const std::size_t planes = planesShared ? 1 : std::size_t(ChannelsOfColourType(source->colourType));
    if (planeStride > std::size_t(INT32_MAX))
        return nullptr;
    const std::size_t bytes = planes * planeStride + 15; // room to align the start to 16 bytes
    if (bytes > block.bytes)
    {
        block.memory.reset();
        block.bytes = 0;
        // Not cleared: the pages are first touched by the bands that fill them.
        block.memory.reset(new (std::nothrow) uint8_t[bytes]);
        if (!block.memory)
            return nullptr;
        block.bytes = bytes;
    }
    return CreateSingleTileImage(source->width, source->height, rect, source->colourType, sampleBytes,
                                 int32_t(rowStride), planesShared ? 0 : int32_t(planeStride),
                                 block.memory.get(), 1);
}

const WorkImages& WorkMemory::Lay(const _qorImage* source, const qorRect& r0, const qorRect& area)
{
    FreeRecords();
    images_.brightness = LayImage(blocks_[0], source, r0, 4, true);
    images_.tone = LayImage(blocks_[1], source, r0, 2, false);
    images_.colour = LayImage(blocks_[2], source, r0, 2, false);
    images_.structure = LayImage(blocks_[3], source, r0, 4, true);
    images_.blurred = LayImage(blocks_[4], source, area, 4, true);
    return images_;
}
