#pragma once

#include "image/ImageRecord.h"

#include <cstddef>
#include <cstdint>

// Creation returns null for an unsupported colour type; the caller frees the image with FreeImage.
// Tile memory handed in with external flag 0 becomes the image's and must come from
// AllocateTileMemory.
_qorImage* CreateTiledImage(int32_t tileCount, int32_t width, int32_t height, int32_t colourType,
                            int32_t bytesPerSample, const qorRect* tileRects, const int32_t* rowStrides,
                            const int32_t* planeStrides, void* const* tileMemory,
                            const uint8_t* externalFlags);

_qorImage* CreateSingleTileImage(int32_t width, int32_t height, qorRect tileRect, int32_t colourType,
                                 int32_t bytesPerSample, int32_t rowStride, int32_t planeStride, void* memory,
                                 uint8_t external);

// One tile covering rect with new planar memory, every row padded to 16 bytes. Null for an
// unsupported colour type or sample size, or a tile too large for 32-bit strides.
_qorImage* CreateImageWithBuffer(int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel,
                                 const qorRect* rect);

_qorImage* CreateImageLike(const _qorImage* model, const qorRect* rect);

void DestroyTiledImage(_qorImage* image);
void FreeImage(_qorImage* image);

void* AllocateTileMemory(size_t bytes);
void FreeTileMemory(void* memory);

// The standard accessors.
void TiledImageLock(const _qorImage* image, const qorRect* request, int32_t mode, qorTileLock* out);
void TiledImageUnlock(const _qorImage* image, qorTileLock* lock);
int32_t TiledImageFindTile(const _qorImage* image, int32_t x, int32_t y, qorTileView* out);

// Index of the first tile containing the whole rectangle, edges inclusive; -1 when none does.
int32_t FindContainingTile(const _qorImage* image, const qorRect* rect);
