#pragma once

#include "platform/imaging/PixelFormat.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging
{

enum class SampleOrder
{
    Gray,
    RGB,
    BGR,
    RGBA,
    BGRA,
    CMYK,
    Indexed, // one byte per pixel, an index into the palette
};

struct PaletteEntry
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// Samples of one row: 1 or 2 bytes each (native-endian words), no padding between pixels.
struct RowLayout
{
    SampleOrder order;
    uint32_t bytesPerSample;
    const std::vector<PaletteEntry>* palette = nullptr;

    uint32_t BytesPerPixel() const;
};

// The layout of a byte-aligned format; none for the sub-byte and indexed formats.
std::optional<RowLayout> LayoutOfPixelFormat(PixelFormat format);

// Converts `count` pixels. CMYK and indexed pixels become RGB; an alpha channel the target
// lacks is dropped, one the source lacks is opaque. Indices beyond the palette read as black.
void ConvertRow(const uint8_t* source, const RowLayout& sourceLayout, uint8_t* target,
                const RowLayout& targetLayout, uint32_t count);

} // namespace imaging
