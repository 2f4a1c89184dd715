/*
 * Builds and tears down planar images whose pixels live in one or more tiles, and supplies the
 * lock, unlock and find-tile accessors that other code reaches through the image. CreateTiledImage
 * copies the caller's per-tile arrays and keeps two pointers for each tile. One is the memory as
 * handed in, used for freeing, and the other is that memory rounded up to 16 bytes, used for
 * access. CreateImageWithBuffer works out padded strides and allocates one owned tile. A lock
 * looks for the first tile that contains the whole request and returns a newly allocated view,
 * which the matching unlock frees.
 */
#include "image/TiledImage.h"

#include <cstdint>
#include <limits>

int32_t ChannelsOfColourType(int32_t colourType)
{
    switch (colourType)
    {
    case qorColourRGB:
    case qorColourLab:
        return 3;
    case qorColourGray:
        return 1;
    case qorColourCMYK:
        return 4;
    default:
        return 0;
    }
}

int32_t BytesPerSample(const _qorImage* image)
{
    // Example: 48 bits over 3 channels gives 2. Zero channels, or fewer than 8 bits per channel,
    // give 1.
    const int32_t bytes = image->channels > 0 ? image->bitsPerPixel / 8 / image->channels : 0;
    return bytes == 0 ? 1 : bytes;
}

void* AllocateTileMemory(size_t bytes)
{
    return new uint8_t[bytes];
}

void FreeTileMemory(void* memory)
{
    delete[] static_cast<uint8_t*>(memory);
}

static void* AlignUp16(void* address)
{
    // Example: an address ending in 0x03 moves up to the next one ending in 0x10; an address that
    // is already aligned stays where it is.
    return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(address) + 15) & ~uintptr_t{15});
}

_qorImage* CreateTiledImage(int32_t tileCount, int32_t width, int32_t height, int32_t colourType,
                            int32_t bytesPerSample, const qorRect* tileRects, const int32_t* rowStrides,
                            const int32_t* planeStrides, void* const* tileMemory,
                            const uint8_t* externalFlags)
{
    const int32_t channels = ChannelsOfColourType(colourType);
    if (channels == 0)
        return nullptr;

    // Value-initialised, so with no tiles every array pointer stays null, and DestroyTiledImage
    // then has nothing to free but deletes only null arrays.
    auto* image = new _qorImage{};
    // Only lock, unlock and findTile are set; the last two accessor slots are null.
    image->accessors =
        new qorImageAccessors{TiledImageLock, TiledImageUnlock, TiledImageFindTile, nullptr, nullptr};
    image->kind = 1;
    image->width = width;
    image->height = height;
    image->channels = channels;
    image->colourType = colourType;
    image->bitsPerPixel = bytesPerSample * channels * 8;
    image->tileCount = tileCount;
    if (tileCount < 1)
        return image;

    image->rowStrides = new int32_t[tileCount];
    image->planeStrides = new int32_t[tileCount];
    image->externalFlags = new int32_t[tileCount];
    image->tileRects = new qorRect[tileCount];
    image->tileData = new void*[tileCount];
    // rawTileMemory keeps the pointer as handed in, because the aligned pointer in tileData cannot
    // be passed to FreeTileMemory.
    image->rawTileMemory = new void*[tileCount];
    for (int32_t i = 0; i < tileCount; ++i)
    {
        image->rowStrides[i] = rowStrides[i];
        image->planeStrides[i] = planeStrides[i];
        // Any nonzero flag becomes 1, marking memory that the image must not free.
        image->externalFlags[i] = externalFlags[i] != 0 ? 1 : 0;
        image->tileRects[i] = tileRects[i];
        image->rawTileMemory[i] = tileMemory[i];
        image->tileData[i] = AlignUp16(tileMemory[i]);
    }
    return image;
}

_qorImage* CreateSingleTileImage(int32_t width, int32_t height, qorRect tileRect, int32_t colourType,
                                 int32_t bytesPerSample, int32_t rowStride, int32_t planeStride, void* memory,
                                 uint8_t external)
{
    return CreateTiledImage(1, width, height, colourType, bytesPerSample, &tileRect, &rowStride, &planeStride,
                            &memory, &external);
}

_qorImage* CreateImageWithBuffer(int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel,
                                 const qorRect* rect)
{
    const int32_t channels = ChannelsOfColourType(colourType);
    if (channels == 0 || rect->width < 0 || rect->height < 0)
        return nullptr;
    // Example: 24 bits for RGB gives 1 byte per sample. Fewer than 8 bits per channel rounds up to
    // 1.
    int32_t sampleBytes = bitsPerPixel / 8 / channels;
    if (sampleBytes == 0)
        sampleBytes = 1;
    if (sampleBytes != 1 && sampleBytes != 2 && sampleBytes != 4)
        return nullptr;

    // Rows padded to 16 bytes keep every row and plane aligned for the vector kernels.
    const int64_t samplesPer16 = 16 / sampleBytes;
    // Example: 2-byte samples and a width of 10 give 8 samples per 16 bytes, a row length of 16, a
    // row stride of 32, and with a height of 5 a plane stride of 160.
    const int64_t rowLength = samplesPer16 * ((rect->width + samplesPer16 - 1) / samplesPer16);
    const int64_t rowStride = rowLength * sampleBytes;
    const int64_t planeStride = rowStride * rect->height;
    if (planeStride > std::numeric_limits<int32_t>::max())
        return nullptr;

    // Room to move the first sample up to the next 16-byte boundary.
    const int64_t alignmentSlack = 15 / sampleBytes * sampleBytes;
    void* block = AllocateTileMemory(static_cast<size_t>(channels * planeStride + alignmentSlack));
    // External flag 0 gives the block to the image, so DestroyTiledImage frees it. The tile's
    // rectangle is rect, while the image's size is width by height.
    _qorImage* image =
        CreateSingleTileImage(width, height, *rect, colourType, sampleBytes, static_cast<int32_t>(rowStride),
                              static_cast<int32_t>(planeStride), block, 0);
    return image;
}

_qorImage* CreateImageLike(const _qorImage* model, const qorRect* rect)
{
    // Same size, colour type and depth as the model, with a new single tile over rect. The model's
    // pixels are not copied.
    return CreateImageWithBuffer(model->width, model->height, model->colourType, model->bitsPerPixel, rect);
}

void DestroyTiledImage(_qorImage* image)
{
    if (!image)
        return;
    // Only owned tiles are freed, and each through its unaligned pointer. A null image returns at
    // the start.
    for (int32_t i = 0; i < image->tileCount; ++i)
        if (image->externalFlags[i] == 0)
            FreeTileMemory(image->rawTileMemory[i]);
    delete[] image->rowStrides;
    delete[] image->planeStrides;
    delete[] image->externalFlags;
    delete[] image->tileRects;
    delete[] image->tileData;
    delete[] image->rawTileMemory;
    delete image->accessors;
    delete image;
}

void FreeImage(_qorImage* image)
{
    DestroyTiledImage(image);
}

int32_t FindContainingTile(const _qorImage* image, const qorRect* rect)
{
    // When tiles overlap, the lowest index wins.
    for (int32_t i = 0; i < image->tileCount; ++i)
        if (RectContains(&image->tileRects[i], rect))
            return i;
    return -1;
}

static qorTileView TileView(const _qorImage* image, int32_t tile)
{
    const qorRect& r = image->tileRects[tile];
    return qorTileView{image->tileData[tile],
                       image->planeStrides[tile],
                       image->rowStrides[tile],
                       r.x,
                       r.y,
                       r.width,
                       r.height};
}

static void ClearLock(qorTileLock* lock)
{
    lock->x = -1;
    lock->y = -1;
    lock->width = 0;
    lock->height = 0;
    lock->columns = 0;
    lock->rows = 0;
    lock->views = nullptr;
}

void TiledImageLock(const _qorImage* image, const qorRect* request, int32_t mode, qorTileLock* out)
{
    // The mode is recorded even when no tile matches.
    out->mode = mode;
    const int32_t tile = FindContainingTile(image, request);
    if (tile < 0)
    {
        // A lock that finds no tile leaves views null, and callers test views to tell failure
        // apart.
        ClearLock(out);
        return;
    }
    // The lock describes the whole tile, not the request.
    const qorRect& r = image->tileRects[tile];
    out->x = r.x;
    out->y = r.y;
    out->width = r.width;
    out->height = r.height;
    out->columns = 1;
    out->rows = 1;
    // A new view is allocated on each successful lock, so every such lock needs its
    // TiledImageUnlock.
    out->views = new qorTileView{TileView(image, tile)};
}

void TiledImageUnlock(const _qorImage*, qorTileLock* lock)
{
    delete lock->views;
    ClearLock(lock);
}

int32_t TiledImageFindTile(const _qorImage* image, int32_t x, int32_t y, qorTileView* out)
{
    const qorRect pixel{x, y, 1, 1};
    const int32_t tile = FindContainingTile(image, &pixel);
    // On failure out is left untouched and 2 is returned; 0 means found.
    if (tile < 0)
        return 2;
    *out = TileView(image, tile);
    return 0;
}
