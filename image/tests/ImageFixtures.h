/*
 * Helpers that make small test images, reach a single sample through the image's findTile
 * accessor, and fill images pixel by pixel. MakeImage gives a single owned tile over the whole
 * image. TiledFixture splits an image into tiles over vectors it holds itself, and flags every
 * tile as external, so that the image never frees that memory.
 */
#pragma once

#include "image/TiledImage.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Small images made by the tests, freed on scope exit.
struct ImageDeleter
{
    void operator()(_qorImage* image) const { FreeImage(image); }
};
using ImagePtr = std::unique_ptr<_qorImage, ImageDeleter>;

inline ImagePtr MakeImage(int32_t width, int32_t height, int32_t colourType, int32_t bytesPerSample)
{
    const qorRect rect{0, 0, width, height};
    const int32_t channels = ChannelsOfColourType(colourType);
    // The bits per pixel come from the byte count, since CreateImageWithBuffer takes bits. An
    // unsupported colour type yields an empty pointer.
    return ImagePtr(CreateImageWithBuffer(width, height, colourType, bytesPerSample * channels * 8, &rect));
}

// Address of sample (x, y) of a plane in the tile that holds it.
inline uint8_t* SampleAddress(const _qorImage* image, int32_t x, int32_t y, int32_t plane)
{
    qorTileView view;
    if (image->accessors->findTile(image, x, y, &view) != 0)
        return nullptr;
    // The row, plane and column offsets are all taken relative to the tile's origin.
    return static_cast<uint8_t*>(view.data) + (y - view.y) * view.rowStride + plane * view.planeStride +
           (x - view.x) * BytesPerSample(image);
}

template <typename Sample> Sample ReadSample(const _qorImage* image, int32_t x, int32_t y, int32_t plane)
{
    Sample value;
    // The address is used as returned, so the pixel must lie in a tile.
    std::memcpy(&value, SampleAddress(image, x, y, plane), sizeof value);
    return value;
}

template <typename Sample>
void WriteSample(_qorImage* image, int32_t x, int32_t y, int32_t plane, Sample value)
{
    std::memcpy(SampleAddress(image, x, y, plane), &value, sizeof value);
}

// Fills every pixel that a tile holds, in every plane, with value(x, y, plane).
template <typename Sample, typename ValueOf> void FillImage(_qorImage* image, ValueOf valueOf)
{
    for (int32_t plane = 0; plane < image->channels; ++plane)
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x)
                if (SampleAddress(image, x, y, plane))
                    WriteSample<Sample>(image, x, y, plane, static_cast<Sample>(valueOf(x, y, plane)));
}

// An image cut into tiles over memory of its own (freed with the fixture, not the image).
struct TiledFixture
{
    // Declared before image, so it is destroyed after the image that points into it.
    std::vector<std::vector<uint8_t>> memory;
    ImagePtr image;

    TiledFixture(int32_t width, int32_t height, int32_t colourType, int32_t bytesPerSample,
                 const std::vector<qorRect>& tiles)
    {
        const int32_t channels = ChannelsOfColourType(colourType);
        std::vector<int32_t> rowStrides, planeStrides;
        std::vector<void*> data;
        for (const qorRect& tile : tiles)
        {
            // Example: a tile 10 wide with 2-byte samples gets a row stride of 32.
            const int32_t rowStride = (tile.width * bytesPerSample + 15) / 16 * 16;
            rowStrides.push_back(rowStride);
            planeStrides.push_back(rowStride * tile.height);
            // The 16 extra bytes leave room for CreateTiledImage to round each pointer up to 16
            // bytes.
            memory.emplace_back(static_cast<size_t>(rowStride * tile.height * channels) + 16);
            // Growing the outer vector moves the inner vectors without moving their buffers, so
            // pointers taken earlier stay valid.
            data.push_back(memory.back().data());
        }
        // Flag 1 on every tile keeps DestroyTiledImage from freeing the vectors' memory.
        const std::vector<uint8_t> external(tiles.size(), 1);
        image.reset(CreateTiledImage(static_cast<int32_t>(tiles.size()), width, height, colourType,
                                     bytesPerSample, tiles.data(), rowStrides.data(), planeStrides.data(),
                                     data.data(), external.data()));
    }
};
