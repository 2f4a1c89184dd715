#pragma once

// One grey JPEG stream stored as a JPEG file or as the one strip of a JPEG-compressed TIFF, opened
// with its frame proven and every row decoded: what the two containers share, tested once for both.

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imaging::testing
{

enum class JpegContainer
{
    File,
    TiffStrip,
};

inline const char* NameOf(JpegContainer container)
{
    return container == JpegContainer::File ? "JPEG file" : "JPEG strip in TIFF";
}

// Writes the stream of a width × height grey frame to `path` in `container`.
inline void WriteGreyJpeg(const std::string& path, JpegContainer container,
                          const std::vector<uint8_t>& stream, uint32_t width, uint32_t height)
{
    if (container == JpegContainer::File)
    {
        WriteBytes(path, stream);
        return;
    }
    WriteTiffOfStrips(path, {.width = width,
                             .height = height,
                             .rowsPerStrip = height,
                             .compression = COMPRESSION_JPEG,
                             .strips = {stream}});
}

// The status of the open, or else of the read of every row, and the grey rows read.
struct DecodedRows
{
    ImagingStatus status = ImagingStatus::Failed;
    std::vector<uint8_t> pixels;
};

// Opens the file within `limits`, and reads all of its rows as grey.
inline DecodedRows DecodeEveryRow(const std::string& path, const ImagingLimits& limits)
{
    std::unique_ptr<ImageDecoder> decoder;
    DecodedRows decoded{ImageDecoder::Open(path, limits, decoder, FrameCheck::Prove), {}};
    if (decoded.status != ImagingStatus::Ok)
        return decoded;
    const uint32_t width = decoder->Width();
    const uint32_t height = decoder->Height();
    decoded.pixels.resize(uint64_t{width} * height);
    decoded.status =
        decoder->CopyPixels({0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)},
                            PixelFormat::Format8bppGray, width, decoded.pixels.size(), decoded.pixels.data());
    return decoded;
}

// As above, with every frame proven.
inline DecodedRows DecodeEveryRow(const std::string& path)
{
    ImagingLimits provingEveryFrame;
    provingEveryFrame.maxUnprovenFrameBytes = 0;
    return DecodeEveryRow(path, provingEveryFrame);
}

} // namespace imaging::testing
