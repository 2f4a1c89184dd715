#include "platform/imaging/PixelFormat.h"

#include <array>
#include <cstddef>
#include <limits>

namespace imaging
{

namespace
{
// DescribePixelFormat indexes this table by enum value, so its order must match PixelFormat's. The
// fields are name, bits per pixel, channels, indexed and alpha.
constexpr std::array<PixelFormatInfo, 16> kFormats{{
    {"BlackWhite", 1, 1, false, false},
    {"2bppGray", 2, 1, false, false},
    {"4bppGray", 4, 1, false, false},
    {"8bppGray", 8, 1, false, false},
    {"16bppGray", 16, 1, false, false},
    {"24bppRGB", 24, 3, false, false},
    {"24bppBGR", 24, 3, false, false},
    {"48bppRGB", 48, 3, false, false},
    {"32bppBGRA", 32, 4, false, true},
    {"64bppRGBA", 64, 4, false, true},
    {"32bppCMYK", 32, 4, false, false},
    {"64bppCMYK", 64, 4, false, false},
    {"1bppIndexed", 1, 1, true, false},
    {"2bppIndexed", 2, 1, true, false},
    {"4bppIndexed", 4, 1, true, false},
    {"8bppIndexed", 8, 1, true, false},
}};
} // namespace

const PixelFormatInfo& DescribePixelFormat(PixelFormat format)
{
    // at() throws std::out_of_range for a value cast beyond the 16 entries.
    return kFormats.at(static_cast<size_t>(format));
}

uint64_t RowBytesOf(PixelFormat format, uint64_t width)
{
    const uint64_t bits = DescribePixelFormat(format).bitsPerPixel;
    // Returns 0 unless width × bits + 7 fits in 64 bits. For example, 4bppGray at width 3 gives
    // (12 + 7) / 8 = 2 bytes.
    if (width > (std::numeric_limits<uint64_t>::max() - 7) / bits)
        return 0;
    return (width * bits + 7) / 8;
}

uint64_t WorkingImageBytes(PixelFormat format, uint32_t width, uint32_t height)
{
    const PixelFormatInfo& info = DescribePixelFormat(format);
    // Indexed formats get three planes because palette entries are colours. CMYK's four channels
    // also become three.
    const uint64_t colourPlanes = info.channelCount > 1 || info.indexed ? 3 : 1;
    // For example, 32bppBGRA gives 3 + 1 = 4 planes of (8 + 7) / 8 = 1 byte. 48bppRGB gives 3
    // planes of 2 bytes.
    const uint64_t planes = colourPlanes + (info.alpha && colourPlanes == 3 ? 1 : 0);
    const uint64_t sampleBytes = info.indexed ? 1 : (info.bitsPerPixel / info.channelCount + 7) / 8;
    // Widening width first keeps the product in 64 bits, so it cannot wrap at 32.
    return uint64_t{width} * height * planes * sampleBytes;
}

PixelFormat GrayFormatOfDepth(uint32_t bitsPerSample)
{
    switch (bitsPerSample)
    {
    case 1:
        return PixelFormat::FormatBlackWhite;
    case 2:
        return PixelFormat::Format2bppGray;
    case 4:
        return PixelFormat::Format4bppGray;
    case 16:
        return PixelFormat::Format16bppGray;
    default:
        // This covers 8 and every depth not named above.
        return PixelFormat::Format8bppGray;
    }
}

PixelFormat IndexedFormatOfDepth(uint32_t bitsPerSample)
{
    switch (bitsPerSample)
    {
    case 1:
        return PixelFormat::Format1bppIndexed;
    case 2:
        return PixelFormat::Format2bppIndexed;
    case 4:
        return PixelFormat::Format4bppIndexed;
    default:
        return PixelFormat::Format8bppIndexed;
    }
}

} // namespace imaging
