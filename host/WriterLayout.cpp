#include "host/WriterLayout.h"

#include <algorithm>
#include <cstring>

#include "image/ImageMode.h"

PixelTypeLayout GetPixelTypeLayout(int32_t imageMode)
{
    const std::optional<ImageModeInfo> info = FindImageMode(imageMode);
    if (!info)
        return {};
    return {info->channels, info->bytesPerChannel, info->colourSpace};
}

std::optional<imaging::PixelFormat> OutputPixelFormat(const OutputLayout& layout)
{
    using imaging::PixelFormat;
    const bool wide = layout.bytesPerSample == 2;
    if (layout.bytesPerSample != 1 && !wide)
        return std::nullopt;
    if (layout.channels == 1 && !layout.alpha)
        return wide ? PixelFormat::Format16bppGray : PixelFormat::Format8bppGray;
    if (layout.channels == 3 && layout.alpha)
        return wide ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppBGRA;
    if (layout.channels == 3)
        return wide ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
    return std::nullopt;
}

qorRect TileLayout::Tile(int32_t column, int32_t row, const qorRect& image) const
{
    qorRect tile{column * tileWidth, row * tileHeight, tileWidth, tileHeight};
    IntersectRect(&tile, &image);
    return tile;
}

TileLayout ComputeTileLayout(int32_t width, int32_t height)
{
    constexpr int32_t kLargestTile = 1024;
    TileLayout layout;
    if (width <= 0 || height <= 0)
        return layout;
    layout.down = (height + kLargestTile - 1) / kLargestTile;
    layout.across = (width + kLargestTile - 1) / kLargestTile;
    // Even tiles, the width rounded up so every tile's rows start on a 16-pixel column.
    layout.tileWidth = ((width + layout.across - 1) / layout.across + 15) / 16 * 16;
    layout.tileHeight = (height + layout.down - 1) / layout.down;
    return layout;
}

namespace
{
// A copy of a size known here is a plain move; a memcpy of a size given at run time is a library
// call per sample (a quarter fewer samples of the writer's thread in PlaceTile for a 24-megapixel
// JPEG; the rest is the first touch of the output's pages).
template <size_t Bytes>
void CopySamples(const uint8_t* in, int64_t inStep, uint8_t* out, uint64_t outStep, int32_t count)
{
    for (int32_t x = 0; x < count; ++x, in += inStep, out += outStep)
        std::memcpy(out, in, Bytes);
}
} // namespace

void PlaceTile(const RecordPlanes& planes, const RecordPlanes* alpha, const OutputLayout& layout,
               const qorRect& tile, uint8_t* output, uint64_t outputRowBytes)
{
    // 8-bit colour with alpha is stored B, G, R, A; every other layout keeps the planes' order.
    int32_t order[4] = {0, 1, 2, 3};
    if (layout.alpha && layout.bytesPerSample == 1 && layout.channels == 3)
        std::swap(order[0], order[2]);
    const int32_t samples = layout.SamplesPerPixel();
    const int32_t bytes = layout.bytesPerSample;
    const uint64_t pixelBytes = uint64_t(samples) * uint64_t(bytes);
    for (int32_t y = 0; y < tile.height; ++y)
    {
        uint8_t* row = output + uint64_t(tile.y + y) * outputRowBytes + uint64_t(tile.x) * pixelBytes;
        for (int32_t s = 0; s < samples; ++s)
        {
            const bool isAlpha = layout.alpha && s == layout.channels;
            const RecordPlanes& source = isAlpha ? *alpha : planes;
            const uint8_t* in =
                source.data + y * source.rowBytes + (isAlpha ? 0 : order[s] * source.planeBytes);
            uint8_t* out = row + s * bytes;
            // The output's samples are 8 or 16 bits (OutputPixelFormat).
            if (bytes == 2)
                CopySamples<2>(in, source.columnBytes, out, pixelBytes, tile.width);
            else
                CopySamples<1>(in, source.columnBytes, out, pixelBytes, tile.width);
        }
    }
}
