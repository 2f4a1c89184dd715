/*
 * Reads an image file's header through the platform decoder and turns what it finds into an
 * ImageProbe and an admission code. ProbeImageFile opens the decoder for the header alone, takes
 * the caption from CaptionOf, and derives sample size and channel count from the pixel format
 * before applying its refusals. LoadErrorOfStatus maps decoder statuses to the codes the window
 * reports, for the probe and the later load alike.
 */
#include "host/ImageProbe.h"

#include "platform/imaging/ImageDecoder.h"

#include <charconv>
#include <memory>

using imaging::ImagingStatus;
using imaging::MetadataValue;

ImageLoadError LoadErrorOfStatus(ImagingStatus status)
{
    // Any status not listed, a stop among them, maps to the general failure, and SizeOutOfRange
    // shares the out-of-memory code.
    switch (status)
    {
    case ImagingStatus::OutOfMemory:
    case ImagingStatus::SizeOutOfRange:
        return ImageLoadOutOfMemory;
    case ImagingStatus::OverMemoryBudget:
        return ImageLoadOverMemoryBudget;
    case ImagingStatus::Unreadable:
        return ImageLoadAccess;
    case ImagingStatus::UnknownFormat:
        return ImageLoadFileFormat;
    case ImagingStatus::UnsupportedPixelFormat:
        return ImageLoadColourMode;
    case ImagingStatus::ComponentUnavailable:
        return ImageLoadNoImaging;
    default:
        return ImageLoadGeneral;
    }
}

namespace
{

std::optional<uint16_t> AsUnsignedShort(const std::optional<MetadataValue>& value)
{
    // Only a uint16_t value counts; a number stored at another width gives nullopt.
    if (value && std::holds_alternative<uint16_t>(*value))
        return std::get<uint16_t>(*value);
    return std::nullopt;
}

std::optional<uint32_t> CompressionOf(const imaging::ImageDecoder& decoder)
{
    // The XMP entry is asked first, and the IFD tag only when the XMP entry is absent.
    std::optional<MetadataValue> value = decoder.QueryMetadata("/ifd/xmp/tiff:Compression");
    if (!value)
        value = decoder.QueryMetadata("/ifd/{ushort=259}");
    if (!value)
        return std::nullopt;
    if (const std::optional<uint16_t> number = AsUnsignedShort(value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&*value))
    {
        uint32_t number = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
        // Only leading digits need to parse: "5abc" gives 5, while "abc" or a value past the
        // uint32_t range gives nullopt.
        if (error == std::errc() && end != text->data())
            return number;
    }
    return std::nullopt;
}

std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    // Empty or all-whitespace text returns empty, which also keeps npos out of the substr length
    // below.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

ImageCaption CaptionOf(const imaging::ImageDecoder& decoder)
{
    ImageCaption caption;
    caption.width = decoder.UprightWidth();
    caption.height = decoder.UprightHeight();
    const imaging::ContainerFormat container = decoder.Container();
    const bool tiff = container == imaging::ContainerFormat::Tiff;
    // Only TIFF and JPEG are searched for metadata; other containers get the upright size alone,
    // with iso left at 0 and the model empty.
    if (!tiff && container != imaging::ContainerFormat::Jpeg)
        return caption;
    // The JPEG paths reach the same IFD entries through the /app1 block.
    const char* isoPath = tiff ? "/ifd/exif/{ushort=34855}" : "/app1/ifd/exif/{ushort=34855}";
    const char* modelPath = tiff ? "/ifd/{ushort=272}" : "/app1/ifd/{ushort=272}";
    if (const std::optional<uint16_t> iso = AsUnsignedShort(decoder.QueryMetadata(isoPath)))
        caption.iso = *iso;
    const std::optional<MetadataValue> model = decoder.QueryMetadata(modelPath);
    if (model && std::holds_alternative<std::string>(*model))
        caption.cameraModel = Trimmed(std::get<std::string>(*model));
    return caption;
}

bool IsAlphaPixelFormat(imaging::PixelFormat format)
{
    return imaging::DescribePixelFormat(format).alpha;
}

bool IsIndexedPixelFormat(imaging::PixelFormat format)
{
    return imaging::DescribePixelFormat(format).indexed;
}

ImageLoadError ProbeImageFile(const imaging::ImagingFactory* factory, const std::string& path,
                              ImageProbe& probe, const imaging::StopQuery& stop)
{
    std::unique_ptr<imaging::ImageDecoder> decoder;
    // A proof may decode the whole file: the load proves it, off the window's thread.
    const ImagingStatus status =
        imaging::CreateDecoderFromFilename(factory, path, decoder, imaging::FrameCheck::HeaderOnly, stop);
    // On a failed open the probe is left as the caller passed it.
    if (status != ImagingStatus::Ok)
        return LoadErrorOfStatus(status);
    probe.frameProven = decoder->FrameProven();

    probe.caption = CaptionOf(*decoder);
    const imaging::PixelFormat format = decoder->GetPixelFormat();
    const imaging::PixelFormatInfo& info = imaging::DescribePixelFormat(format);
    // An indexed format counts as three channels, like a colour image.
    const uint32_t channels = info.indexed ? 3 : info.channelCount;
    // A format described with no bits or no channels leaves both fields at their incoming values.
    if (info.bitsPerPixel != 0 && channels != 0)
    {
        // Bits per channel are rounded up to whole bytes: 48 bits over 3 channels gives (16+7)/8 =
        // 2, and 8 indexed bits over 3 gives 2 bits, so 1 byte.
        probe.bytesPerChannel = (info.bitsPerPixel / channels + 7) / 8;
        probe.channels = channels;
    }
    probe.alpha = IsAlphaPixelFormat(format);

    ImageLoadError result = ImageLoadOk;
    if (decoder->Container() == imaging::ContainerFormat::Tiff)
    {
        const std::optional<uint32_t> compression = CompressionOf(*decoder);
        // These compression values are refused as an unsupported format; an absent or unparsable
        // value lets the file through.
        if (compression && (*compression == 6 || *compression > 7))
            result = ImageLoadFileFormat;
    }
    // Without any embedded profile, colourContext keeps its incoming value.
    if (!decoder->ColourContexts().empty())
        probe.colourContext = decoder->ColourContexts().front();
    // Checked last, so transparency overrides a refused compression; the probe stays filled even
    // when the code returned is not Ok.
    if (probe.alpha)
        result = ImageLoadTransparency;
    return result;
}
