#pragma once

#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/RowSource.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging
{

// The fields of a TIFF directory that say how its samples are stored, with libtiff's defaults for
// those it lacks. Read by libtiff on the load, by our own directory reader on the window's thread,
// so that both describe a frame alike.
struct TiffSampleFields
{
    uint16_t compression = 1;
    std::optional<uint16_t> photometric;
    uint16_t bitsPerSample = 1;
    uint16_t samplesPerPixel = 1;
    uint16_t sampleFormat = 1;
    uint16_t planar = 1;
    uint16_t inkSet = 1;
    uint16_t chromaSubsamplingX = 2;
    uint16_t chromaSubsamplingY = 2;
    std::vector<uint16_t> extraSamples;
    // Of a palette image of at most 8 bits, one entry for each index.
    std::optional<std::vector<PaletteEntry>> colourMap;
};

// How the samples are stored, as far as the row extraction needs it.
struct StoredLayout
{
    uint16_t bitsPerSample = 0;
    uint16_t samplesPerPixel = 0;
    uint32_t colourChannels = 0;
    int alphaSample = -1; // index of the alpha sample among the samples of a pixel
    bool minIsWhite = false;
    bool separatePlanes = false;
    // Of YCbCr chroma, which separate planes store at their own, smaller size.
    uint16_t chromaSubsamplingX = 1;
    uint16_t chromaSubsamplingY = 1;
};

// Fills the frame's pixel format, row layout and palette and the stored layout; Failed where a
// field it needs is missing or contradicts another, UnsupportedPixelFormat where we read no such
// samples. `frame.palette` must stay where it is: the row layout points at it.
ImagingStatus DescribeTiffSamples(const TiffSampleFields& fields, FrameDescription& frame,
                                  StoredLayout& stored);

} // namespace imaging
