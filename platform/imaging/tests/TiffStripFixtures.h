#pragma once

// TIFFs whose strips hold crafted bytes, for the checks a reader makes before it decodes.

#include <cstdint>
#include <string>
#include <vector>

namespace imaging::testing
{

// A TIFF written by libtiff whose strip i, or tile i where tiled, holds strips[i] as it is.
struct TiffOfStrips
{
    uint32_t width = 16;
    uint32_t height = 12;
    uint32_t rowsPerStrip = 12;
    uint32_t tileSide = 0; // tiled when not 0
    bool separatePlanes = false;
    uint16_t samplesPerPixel = 1;
    uint16_t bitsPerSample = 8;
    uint16_t photometric = 1; // black is zero
    uint16_t extraAlpha = 0;  // 0, or an EXTRASAMPLE_ value for the last sample
    uint16_t compression = 1; // none
    std::vector<std::vector<uint8_t>> strips{};
    std::vector<uint8_t> jpegTables{}; // the tables JPEG strips leave out; no such tag when empty
};
void WriteTiffOfStrips(const std::string& path, const TiffOfStrips& tiff);

// `total` filler bytes spread over `count` strips, the last taking what does not divide.
std::vector<std::vector<uint8_t>> FillerStrips(uint64_t total, uint32_t count);

// A JPEG stream declaring a width × height frame of one gray component, or of YCbCr with chroma
// halved both ways, whose one scan holds `dataBytes` bytes of filler data before the stream's end.
// `frameMarker` names the coding: 0xC0 baseline, 0xC2 progressive, 0xC9 arithmetic.
std::vector<uint8_t> JpegStreamOfLength(uint32_t width, uint32_t height, bool ycbcr, size_t dataBytes,
                                        uint8_t frameMarker = 0xC0);

// Overwrites the middle bytes of strip `strip`'s scan data in a TIFF with a restart marker out of
// place, which leaves its length as it was.
void DamageMiddleOfStrip(const std::string& path, uint32_t strip);

} // namespace imaging::testing
