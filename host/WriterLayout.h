#pragma once

#include <cstdint>
#include <optional>

#include "image/Rect.h"
#include "platform/imaging/PixelFormat.h"

// Channels, bytes per sample and the preview's colour-space code of a host image mode; zeros and
// -1 for a mode the writer does not know.
struct PixelTypeLayout
{
    int32_t channels = 0;
    int32_t bytesPerSample = 0;
    int32_t colourSpace = -1;
};
PixelTypeLayout GetPixelTypeLayout(int32_t imageMode);

// The interleaved layout in which the writer assembles an image and hands it to the encoder.
struct OutputLayout
{
    int32_t channels = 0;
    int32_t bytesPerSample = 0;
    bool alpha = false;

    int32_t SamplesPerPixel() const { return channels + (alpha ? 1 : 0); }
    uint64_t RowBytes(uint64_t width) const
    {
        return uint64_t(SamplesPerPixel()) * uint64_t(bytesPerSample) * width;
    }
};
// Grey 8 or 16 bits, RGB, 8-bit BGRA or 16-bit RGBA; none for another combination.
std::optional<imaging::PixelFormat> OutputPixelFormat(const OutputLayout& layout);

// The tiles an image is filtered in: at most 1024 × 1024, the width a multiple of 16.
struct TileLayout
{
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t across = 0;
    int32_t down = 0;

    int32_t Count() const { return across * down; }
    // The tile at (column, row), cut at the image's edges.
    qorRect Tile(int32_t column, int32_t row, const qorRect& image) const;
};
TileLayout ComputeTileLayout(int32_t width, int32_t height);

// A plane view of the image record's samples.
struct RecordPlanes
{
    const uint8_t* data = nullptr;
    int64_t columnBytes = 0;
    int64_t rowBytes = 0;
    int64_t planeBytes = 0;
};

// Copies a tile's planes into the interleaved output at the tile's place, in the sample order of
// the output's pixel format; alpha, when the layout has it, comes from its own plane. The output
// must hold the tile's rows.
void PlaceTile(const RecordPlanes& planes, const RecordPlanes* alpha, const OutputLayout& layout,
               const qorRect& tile, uint8_t* output, uint64_t outputRowBytes);
