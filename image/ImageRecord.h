#pragma once

#include "image/Rect.h"

#include <cstdint>

// The picture format that crosses the flat filter interface: a plain record with its own table of
// lock accessors. Samples are planar; sample (x, y) of channel c lies at
// data + (y - tile y) * row stride + c * plane stride + (x - tile x) * bytes per sample.

enum qorColourType : int32_t
{
    qorColourRGB = 1,
    qorColourGray = 2,
    qorColourCMYK = 4,
    qorColourLab = 5,
};

enum qorLockMode : int32_t
{
    qorLockRead = 1,
    qorLockWrite = 2,
    qorLockReadWrite = 3,
};

struct qorTileView
{
    void* data; // the tile's first sample, 16-byte aligned
    int32_t planeStride;
    int32_t rowStride;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct qorTileLock
{
    int32_t x; // the locked tile's rectangle; -1, -1, 0, 0 when nothing is locked
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t columns; // views per row of views
    int32_t rows;
    int32_t mode;       // stored, never enforced
    qorTileView* views; // row-major; allocated by lock, freed by unlock
};

struct _qorImage;

struct qorImageAccessors
{
    void (*lock)(const _qorImage* image, const qorRect* request, int32_t mode, qorTileLock* out);
    void (*unlock)(const _qorImage* image, qorTileLock* lock);
    // 0 when found, 2 when no tile holds the pixel.
    int32_t (*findTile)(const _qorImage* image, int32_t x, int32_t y, qorTileView* out);
    void* reserved1;
    void* reserved2;
};

struct _qorImage
{
    int32_t kind; // always 1
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t colourType;
    int32_t bitsPerPixel;
    qorImageAccessors* accessors;
    int32_t tileCount;
    int32_t* rowStrides;
    int32_t* planeStrides;
    int32_t* externalFlags; // 1: the caller owns the tile memory
    qorRect* tileRects;     // may reach outside the image; searched in order, first match wins
    void** tileData;        // raw memory rounded up to 16 bytes
    void** rawTileMemory;
};

// Channel count of a colour type, 0 when the type is unsupported.
int32_t ChannelsOfColourType(int32_t colourType);

// Bytes per sample as the image's depth says, 0 counting as 1.
int32_t BytesPerSample(const _qorImage* image);
