/*
 * Converts rows of pixels between sample layouts by widening each pixel to 16-bit channels and
 * then narrowing it into the target layout. ConvertRow copies the bytes directly when both layouts
 * match. Otherwise it walks the row pixel by pixel through ReadPixel and WritePixel, which meet in
 * the Pixel16 form. 8-bit samples widen by 257 and narrow with rounding, so an 8-bit value comes
 * back unchanged; 16-bit samples move as native-endian words. LayoutOfPixelFormat maps the
 * byte-aligned pixel formats to the layouts this converter reads and writes.
 */
#include "platform/imaging/RowConverter.h"

#include <algorithm>
#include <cstring>

namespace imaging
{

namespace
{
constexpr uint32_t kMax16 = 65535;

// Each channel is on the 0..65535 scale, whatever the width of the source samples; alpha is 65535
// when the source has none.
struct Pixel16
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    uint16_t alpha;
    bool gray; // red holds the gray value; conversions between gray forms stay exact
};

// Indexed counts as one channel, its one-byte index. An enum value outside the cases gives 0, so
// BytesPerPixel is 0 too.
uint32_t ChannelCount(SampleOrder order)
{
    switch (order)
    {
    case SampleOrder::Gray:
    case SampleOrder::Indexed:
        return 1;
    case SampleOrder::RGB:
    case SampleOrder::BGR:
        return 3;
    case SampleOrder::RGBA:
    case SampleOrder::BGRA:
    case SampleOrder::CMYK:
        return 4;
    }
    return 0;
}

// Multiplying by 257 repeats the byte in both halves of the word, which maps 0..255 exactly onto
// 0..65535 (255 becomes 65535).
uint16_t ReadSample(const uint8_t* sample, uint32_t bytesPerSample)
{
    if (bytesPerSample == 1)
        return static_cast<uint16_t>(*sample * 257u);
    uint16_t word;
    std::memcpy(&word, sample, sizeof word);
    return word;
}

void WriteSample(uint8_t* sample, uint32_t bytesPerSample, uint16_t value)
{
    // Narrowing rounds to nearest: 200 widened is 51400, and (51400*255+32767)/65535 gives back
    // 200.
    if (bytesPerSample == 1)
        *sample = static_cast<uint8_t>((value * 255u + 32767u) / kMax16);
    else
        std::memcpy(sample, &value, sizeof value);
}

uint16_t Inverse(uint16_t value)
{
    return static_cast<uint16_t>(kMax16 - value);
}

// Multiplies two full-scale fractions, rounding to nearest: 65535*x gives x, and 32768*32768 gives
// 16384. Even 65535*65535 plus the rounding term fits in 32 bits.
uint16_t Multiply(uint32_t a, uint32_t b)
{
    return static_cast<uint16_t>((a * b + kMax16 / 2) / kMax16);
}

Pixel16 ReadPixel(const uint8_t* pixel, const RowLayout& layout)
{
    const uint32_t size = layout.bytesPerSample;
    auto sample = [&](uint32_t index) { return ReadSample(pixel + index * size, size); };
    switch (layout.order)
    {
    case SampleOrder::Gray:
        return {sample(0), sample(0), sample(0), kMax16, true};
    case SampleOrder::RGB:
        return {sample(0), sample(1), sample(2), kMax16, false};
    case SampleOrder::BGR:
        return {sample(2), sample(1), sample(0), kMax16, false};
    case SampleOrder::RGBA:
        return {sample(0), sample(1), sample(2), sample(3), false};
    case SampleOrder::BGRA:
        return {sample(2), sample(1), sample(0), sample(3), false};
    // Each colour is (1-ink)*(1-black). With black at full, every channel is 0 whatever the inks;
    // with no ink and no black, the pixel is white.
    case SampleOrder::CMYK:
    {
        const uint16_t white = Inverse(sample(3));
        return {Multiply(Inverse(sample(0)), white), Multiply(Inverse(sample(1)), white),
                Multiply(Inverse(sample(2)), white), kMax16, false};
    }
    // The index is the pixel's first byte, whatever bytesPerSample says. A missing palette or an
    // index past its end reads as opaque black.
    case SampleOrder::Indexed:
    {
        const uint8_t index = *pixel;
        if (layout.palette == nullptr || index >= layout.palette->size())
            return {0, 0, 0, kMax16, false};
        const PaletteEntry& entry = (*layout.palette)[index];
        return {entry.red, entry.green, entry.blue, kMax16, false};
    }
    }
    // Reached only for a value outside the enum's cases.
    return {0, 0, 0, kMax16, false};
}

uint16_t Luminance(const Pixel16& pixel)
{
    if (pixel.gray)
        return pixel.red;
    // The weights sum to 1000, so white stays 65535, and adding 500 rounds to nearest. Gray pixels
    // skip the weighting so that gray-to-gray conversion stays exact.
    return static_cast<uint16_t>((pixel.red * 299u + pixel.green * 587u + pixel.blue * 114u + 500u) / 1000u);
}

void WritePixel(uint8_t* pixel, const RowLayout& layout, const Pixel16& value)
{
    const uint32_t size = layout.bytesPerSample;
    auto put = [&](uint32_t index, uint16_t sample) { WriteSample(pixel + index * size, size, sample); };
    switch (layout.order)
    {
    case SampleOrder::Gray:
        put(0, Luminance(value));
        return;
    // RGBA writes alpha, then falls through to the shared colour writes; an RGB target simply
    // drops alpha.
    case SampleOrder::RGBA:
        put(3, value.alpha);
        [[fallthrough]];
    case SampleOrder::RGB:
        put(0, value.red);
        put(1, value.green);
        put(2, value.blue);
        return;
    case SampleOrder::BGRA:
        put(3, value.alpha);
        [[fallthrough]];
    case SampleOrder::BGR:
        put(0, value.blue);
        put(1, value.green);
        put(2, value.red);
        return;
    case SampleOrder::CMYK:
    {
        // Black is the inverse of the brightest channel, and the inks carry the rest, so no
        // subtraction can go below zero. For example, pure red (65535,0,0) gives black 0, cyan 0,
        // magenta 65535 and yellow 65535.
        const uint16_t black = Inverse(std::max({value.red, value.green, value.blue}));
        put(0, static_cast<uint16_t>(Inverse(value.red) - black));
        put(1, static_cast<uint16_t>(Inverse(value.green) - black));
        put(2, static_cast<uint16_t>(Inverse(value.blue) - black));
        put(3, black);
        return;
    }
    case SampleOrder::Indexed:
        return; // never a target: the layer builds no palettes
    }
}

bool SameLayout(const RowLayout& a, const RowLayout& b)
{
    // Indexed layouts never match, so indexed pixels always go through their palette rather than
    // being copied as raw indices.
    return a.order == b.order && a.bytesPerSample == b.bytesPerSample && a.order != SampleOrder::Indexed;
}
} // namespace

uint32_t RowLayout::BytesPerPixel() const
{
    return ChannelCount(order) * bytesPerSample;
}

std::optional<RowLayout> LayoutOfPixelFormat(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Format8bppGray:
        return RowLayout{SampleOrder::Gray, 1};
    case PixelFormat::Format16bppGray:
        return RowLayout{SampleOrder::Gray, 2};
    case PixelFormat::Format24bppRGB:
        return RowLayout{SampleOrder::RGB, 1};
    case PixelFormat::Format24bppBGR:
        return RowLayout{SampleOrder::BGR, 1};
    case PixelFormat::Format48bppRGB:
        return RowLayout{SampleOrder::RGB, 2};
    case PixelFormat::Format32bppBGRA:
        return RowLayout{SampleOrder::BGRA, 1};
    case PixelFormat::Format64bppRGBA:
        return RowLayout{SampleOrder::RGBA, 2};
    case PixelFormat::Format32bppCMYK:
        return RowLayout{SampleOrder::CMYK, 1};
    case PixelFormat::Format64bppCMYK:
        return RowLayout{SampleOrder::CMYK, 2};
    default:
        return std::nullopt;
    }
}

void ConvertRow(const uint8_t* source, const RowLayout& sourceLayout, uint8_t* target,
                const RowLayout& targetLayout, uint32_t count)
{
    if (SameLayout(sourceLayout, targetLayout))
    {
        // The byte count is formed in size_t so that a wide row does not overflow 32 bits.
        std::memcpy(target, source, static_cast<size_t>(count) * sourceLayout.BytesPerPixel());
        return;
    }
    const uint32_t sourceStep = sourceLayout.BytesPerPixel();
    const uint32_t targetStep = targetLayout.BytesPerPixel();
    for (uint32_t i = 0; i < count; ++i)
        WritePixel(target + static_cast<size_t>(i) * targetStep, targetLayout,
                   ReadPixel(source + static_cast<size_t>(i) * sourceStep, sourceLayout));
}

} // namespace imaging
