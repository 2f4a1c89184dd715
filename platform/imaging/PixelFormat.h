#pragma once

#include <cstdint>

namespace imaging
{

// Pixel formats by the names our callers use. Samples of 16 bits are native-endian words.
enum class PixelFormat
{
    FormatBlackWhite,
    Format2bppGray,
    Format4bppGray,
    Format8bppGray,
    Format16bppGray,
    Format24bppRGB,
    Format24bppBGR,
    Format48bppRGB,
    Format32bppBGRA,
    Format64bppRGBA,
    Format32bppCMYK,
    Format64bppCMYK,
    Format1bppIndexed,
    Format2bppIndexed,
    Format4bppIndexed,
    Format8bppIndexed,
};

struct PixelFormatInfo
{
    const char* name;
    uint32_t bitsPerPixel;
    uint32_t channelCount;
    bool indexed;
    bool alpha;
};

const PixelFormatInfo& DescribePixelFormat(PixelFormat format);

// Bytes of one row of `width` pixels, rounded up to whole bytes; 0 when it overflows.
uint64_t RowBytesOf(PixelFormat format, uint64_t width);

// The bytes of the working image a frame stored in `format` is decoded into: one plane for grey,
// three for colour, CMYK and indexed, a fourth for alpha with colour; each of 8 or 16 bits.
uint64_t WorkingImageBytes(PixelFormat format, uint32_t width, uint32_t height);

// The gray or indexed format whose samples are `bitsPerSample` wide; depths we don't name read as 8 bits.
PixelFormat GrayFormatOfDepth(uint32_t bitsPerSample);
PixelFormat IndexedFormatOfDepth(uint32_t bitsPerSample);

} // namespace imaging
