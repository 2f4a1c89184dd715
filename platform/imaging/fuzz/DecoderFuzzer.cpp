// Any bytes given as an image file: opening, probing and reading every row must neither crash
// nor hang, whatever the codecs make of them.

#include "fuzz/ScratchFolder.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/fuzz/EveryPixelFormat.h"
#include "platform/imaging/fuzz/FuzzLimits.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Each row in the next format, all of them in turn: one pass through the decoder (rows read
// out of order restart it) still reaches every row conversion.
void ReadEveryRow(imaging::ImageDecoder& decoder, size_t firstFormat)
{
    std::vector<uint8_t> row;
    for (uint32_t y = 0; y < decoder.Height(); ++y)
    {
        const imaging::PixelFormat format = imaging::fuzzing::PixelFormatAt(firstFormat + y);
        const uint32_t stride = static_cast<uint32_t>(imaging::RowBytesOf(format, decoder.Width()));
        row.resize(stride);
        const imaging::ImagingStatus status =
            decoder.CopyPixels({0, static_cast<int32_t>(y), static_cast<int32_t>(decoder.Width()), 1}, format,
                               stride, row.size(), row.data());
        if (status != imaging::ImagingStatus::Ok && status != imaging::ImagingStatus::InvalidArgument)
            return;
    }
}

// The frame upright under whatever orientation the file claims: every run must land inside it.
void ReadUpright(imaging::ImageDecoder& decoder)
{
    const auto width = static_cast<int32_t>(decoder.UprightWidth());
    const auto height = static_cast<int32_t>(decoder.UprightHeight());
    auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < width && y < height; };
    decoder.ReadUpright({0, 0, width, height}, imaging::PixelFormat::Format24bppRGB,
                        [&](const imaging::UprightRun& run)
                        {
                            const int32_t last = static_cast<int32_t>(run.count) - 1;
                            if (run.count == 0 || !inside(run.start.x, run.start.y) ||
                                !inside(run.start.x + last * run.step.x, run.start.y + last * run.step.y))
                                std::abort();
                            return true;
                        });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoder opens files by name, so each input goes through one file in a private folder.
    static const ScratchFolder folder("lumora-decoder-fuzz");
    const std::string path = folder.Write("input", data, size);
    // The window's open, within a bound small enough that inputs reach past it: the header alone,
    // and a first row that a head cut at the bound refuses.
    imaging::ImagingLimits headerLimits = imaging::fuzzing::FastLimits();
    headerLimits.maxStreamHeadBytes = 4096;
    std::unique_ptr<imaging::ImageDecoder> header;
    if (imaging::ImagingFactory(headerLimits)
            .CreateDecoderFromFilename(path, header, imaging::FrameCheck::HeaderOnly) ==
        imaging::ImagingStatus::Ok)
    {
        std::vector<uint8_t> row(imaging::RowBytesOf(imaging::PixelFormat::Format24bppRGB, header->Width()));
        header->CopyPixels({0, 0, static_cast<int32_t>(header->Width()), 1},
                           imaging::PixelFormat::Format24bppRGB, static_cast<uint32_t>(row.size()),
                           row.size(), row.data());
    }
    const imaging::ImagingFactory factory(imaging::fuzzing::FastLimits());
    std::unique_ptr<imaging::ImageDecoder> decoder;
    if (factory.CreateDecoderFromFilename(path, decoder) != imaging::ImagingStatus::Ok)
        return 0;
    for (const char* query :
         {"/app1/ifd/exif/{ushort=34855}", "/app1/ifd/{ushort=272}", "/ifd/exif/{ushort=34855}",
          "/ifd/{ushort=272}", "/ifd/xmp/tiff:Compression", "/ifd/{ushort=259}"})
        decoder->QueryMetadata(query);
    decoder->GetResolution();
    // Formats start at a byte of the input, so that short images meet every format too.
    ReadEveryRow(*decoder, size > 0 ? data[size - 1] : 0);
    ReadUpright(*decoder);
    return 0;
}
