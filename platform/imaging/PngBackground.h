#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging
{

// A PNG file's colour type and bit depth, as its IHDR chunk states them.
struct PngSampleLayout
{
    uint8_t colourType = 0;
    uint8_t bitDepth = 0;
    bool operator==(const PngSampleLayout&) const = default;
};

// The background colour a bKGD chunk of a file of the `source` layout names (through `palette`,
// the PLTE chunk's data, for a palette image), as a bKGD chunk's data for the `written` grey or
// colour layout: the same bytes where the layout is the same. None where the chunk is malformed
// or a grey image cannot state the colour.
std::optional<std::vector<uint8_t>> PngBackgroundFor(const std::vector<uint8_t>& background,
                                                     PngSampleLayout source,
                                                     const std::vector<uint8_t>& palette,
                                                     PngSampleLayout written);

} // namespace imaging
