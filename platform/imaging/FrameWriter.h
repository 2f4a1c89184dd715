#pragma once

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/DescriptiveTiffTags.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/PixelFormat.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace imaging
{

// A PNG chunk carried byte for byte into the new file: its type and data.
struct CarriedBlock
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// Which side of a JPEG's frame header a segment lies on: a reader finds the frame's size only
// behind those before it, and some stop looking for it after a bound.
enum class JpegFrameSide
{
    BeforeFrameHeader,
    AfterFrameHeader,
};

struct FrameSettings
{
    uint32_t width = 0;
    uint32_t height = 0;
    double dpiX = 0; // nothing written when not positive
    double dpiY = 0;
    PixelFormat format = PixelFormat::Format24bppRGB; // one the container accepts
    std::optional<ColourContext> profile;             // matches the format's colour model
    int jpegQuality = 90;
    uint16_t tiffCompression = 5;      // TIFF tag value
    std::vector<CarriedBlock> carried; // a PNG's, written in this order (see ReadPngChunks)
    // Appends the segments a JPEG carries over from another to the file, those of one side of the
    // source's frame header at a time: the ones before it after the encoder's own header segments
    // and before its profile, the ones after it straight after the new frame header. They go from
    // file to file, whatever their number.
    std::function<ImagingStatus(std::FILE*, JpegFrameSide)> jpegSegments;
    std::vector<DescriptiveTiffTag> tiffTags; // set in a TIFF's directory
};

// One codec's writer of a single frame into an open file, row by row from the top.
class FrameWriter
{
public:
    virtual ~FrameWriter() = default;

    virtual ImagingStatus Begin(const FrameSettings& settings) = 0;
    virtual ImagingStatus WriteRow(const uint8_t* row) = 0;
    virtual ImagingStatus Finish() = 0;
};

// The format the container stores for rows of `requested`.
PixelFormat AcceptedPixelFormat(ContainerFormat container, PixelFormat requested);

std::unique_ptr<FrameWriter> CreateFrameWriter(ContainerFormat container, std::FILE* file,
                                               uint64_t maxAllocation);

} // namespace imaging
