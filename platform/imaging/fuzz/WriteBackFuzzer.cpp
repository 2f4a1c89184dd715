// Any bytes given as the working copy of an image being written back: its pixels, profile and
// metadata go into a new file over a scratch original. Nothing may crash, and the original is
// only ever replaced whole.

#include "fuzz/ScratchFolder.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/fuzz/EveryPixelFormat.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

imaging::ImagingStatus CopyFrame(imaging::ImageDecoder& source, imaging::PixelFormat format, uint32_t& stride,
                                 std::vector<uint8_t>& pixels)
{
    stride = static_cast<uint32_t>(imaging::RowBytesOf(format, source.Width()));
    pixels.resize(static_cast<size_t>(stride) * source.Height());
    return source.CopyPixels(
        {0, 0, static_cast<int32_t>(source.Width()), static_cast<int32_t>(source.Height())}, format, stride,
        pixels.size(), pixels.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder("lumora-writeback-fuzz");
    const std::string workingCopy = folder.Write("working-copy", data, size);
    const std::string original = folder.Write("original", data, size);
    imaging::ImagingLimits limits;
    limits.maxSide = 1024;
    limits.maxCodecMemory = uint64_t{64} << 20;
    const imaging::ImagingFactory factory(limits);
    std::unique_ptr<imaging::ImageDecoder> source;
    if (factory.CreateDecoderFromFilename(workingCopy, source) != imaging::ImagingStatus::Ok)
        return 0;
    // The last byte names the rows' format: codecs ignore bytes after an image's end, so one
    // image meets every format. Formats the decoder refuses to give fall back to RGB.
    imaging::PixelFormat format = imaging::fuzzing::PixelFormatAt(data[size - 1]);
    uint32_t stride = 0;
    std::vector<uint8_t> pixels;
    imaging::ImagingStatus copied = CopyFrame(*source, format, stride, pixels);
    if (copied == imaging::ImagingStatus::InvalidArgument)
    {
        format = imaging::PixelFormat::Format24bppRGB;
        copied = CopyFrame(*source, format, stride, pixels);
    }
    if (copied != imaging::ImagingStatus::Ok)
        return 0;
    std::unique_ptr<imaging::ImageEncoder> encoder;
    if (factory.CreateEncoder(source->Container(), original, encoder) != imaging::ImagingStatus::Ok)
        std::abort();
    imaging::PixelFormat accepted = format;
    encoder->SetSize(source->Width(), source->Height());
    encoder->SetResolution(source->GetResolution().dpiX, source->GetResolution().dpiY);
    encoder->SetPixelFormat(format, accepted);
    encoder->SetColourContexts(source->ColourContexts());
    encoder->CopyMetadataFrom(*source);
    encoder->WriteRows(format, source->Height(), stride, pixels.size(), pixels.data());
    const imaging::ImagingStatus committed = encoder->Commit();
    if (committed == imaging::ImagingStatus::Ok || committed == imaging::ImagingStatus::MetadataNotKept)
    {
        std::unique_ptr<imaging::ImageDecoder> written;
        // What was written must open again as an image.
        if (factory.CreateDecoderFromFilename(original, written) != imaging::ImagingStatus::Ok)
            std::abort();
    }
    return 0;
}
