/*
 * Lays an image over a preview buffer's own block memory without copying it. Both public functions
 * work out the image's size at the buffer's scale and where the block sits inside that image.
 * CreateOverBlock then fetches the address and strides of the block's corner, maps the buffer's
 * colour space to a colour type, and builds a one-tile image over that memory.
 */
#include "image/PreviewBufferImage.h"

#include "image/TiledImage.h"

namespace
{

// The display-mode copy is preferred wherever the buffer has one.
constexpr bool preferConverted = true;

_qorImage* CreateOverBlock(int32_t width, int32_t height, qorRect tile, PreviewBufferPixels* buffer,
                           bool compute)
{
    const int32_t scale = buffer->GetScale();
    qorRect blockRect;
    buffer->GetRect(&blockRect);
    void* data = nullptr;
    int32_t rowStride = 0;
    int32_t planeStride = 0;
    // With compute set, GetRegion computes the buffer before answering. The pixel stride is not
    // asked for because storage is planar.
    const bool found = compute ? buffer->GetRegion(&blockRect, scale, &data, nullptr, &rowStride,
                                                   &planeStride, preferConverted)
                               : buffer->GetPixelPointer(&blockRect, scale, &data, nullptr, &rowStride,
                                                         &planeStride, preferConverted);
    if (!found)
        return nullptr;
    // Stays -1 when the buffer's colour space lies outside 0..3.
    int32_t colourType = -1;
    PixelModeToColourType(&colourType, buffer->GetColourSpace(preferConverted));
    return CreateSingleTileImage(width, height, tile, colourType, buffer->GetBytesPerChannel(preferConverted),
                                 rowStride, planeStride, data, 1);
}

} // namespace

_qorImage* CreateImageFromPreviewBuffer(const qorRect* area, PreviewBufferPixels* buffer, bool compute)
{
    qorRect imageRect;
    DivideRect(&imageRect, area, buffer->GetScale());
    qorRect block;
    buffer->GetScaledRect(&block);
    // The block's place relative to the image origin. For example, an area at x 100 with scale 2
    // puts the image at x 50, so a block scaled to x 60 gives a tile at x 10.
    const qorRect tile{block.x - imageRect.x, block.y - imageRect.y, block.width, block.height};
    return CreateOverBlock(imageRect.width, imageRect.height, tile, buffer, compute);
}

_qorImage* CreateImageFromWholePreviewBuffer(const qorSize* fullSize, PreviewBufferPixels* buffer,
                                             bool compute)
{
    qorSize size;
    // Rounds up so a partial last pixel still counts: a width of 101 at scale 2 gives 51.
    DivideSizeRoundUp(&size, fullSize, buffer->GetScale());
    qorRect block;
    buffer->GetScaledRect(&block);
    return CreateOverBlock(size.width, size.height, block, buffer, compute);
}
