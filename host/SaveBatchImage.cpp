#include "host/SaveBatchImage.h"

#include <limits>
#include <memory>

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageEncoder.h"
#include "platform/imaging/ImagingFactory.h"

WorkingCopyInfo ReadWorkingCopyInfo(const imaging::ImagingFactory& factory,
                                    const std::string& workingCopyPath)
{
    WorkingCopyInfo info;
    std::unique_ptr<imaging::ImageDecoder> decoder;
    if (factory.CreateDecoderFromFilename(workingCopyPath, decoder) != imaging::ImagingStatus::Ok)
        return info;
    info.container = decoder->Container();
    info.width = decoder->Width();
    info.height = decoder->Height();
    const imaging::Resolution resolution = decoder->GetResolution();
    if (resolution.dpiX > 0 && resolution.dpiY > 0)
    {
        info.dpiX = resolution.dpiX;
        info.dpiY = resolution.dpiY;
    }
    return info;
}

bool OutputImage::FitsBuffer() const
{
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    // Row bytes × height ≤ buffer bytes, without forming the product.
    const uint64_t rowBytes = RowBytes();
    return rowBytes <= bufferBytes / height && rowBytes <= std::numeric_limits<uint32_t>::max();
}

SaveOutcome SaveBatchImage(const imaging::ImagingFactory& factory, const std::string& imagePath,
                           const std::string& workingCopyPath, const WorkingCopyInfo& copy,
                           const OutputImage& image, bool* isJpeg)
{
    using imaging::ImagingStatus;
    const bool jpeg = copy.container == imaging::ContainerFormat::Jpeg;
    if (isJpeg != nullptr)
        *isJpeg = jpeg;
    const std::optional<imaging::PixelFormat> format = OutputPixelFormat(image.layout);
    if (!format || !image.FitsBuffer())
        return SaveOutcome::EncodingFailed;

    std::unique_ptr<imaging::ImageEncoder> encoder;
    const ImagingStatus opened = factory.CreateEncoder(copy.container, imagePath, encoder);
    if (opened == ImagingStatus::CannotOpenForWriting)
        return SaveOutcome::CannotOpen;
    if (opened != ImagingStatus::Ok)
        return SaveOutcome::EncodingFailed;

    bool ok = true;
    if (copy.container == imaging::ContainerFormat::Tiff)
        ok = encoder->SetOption("TiffCompressionMethod", uint8_t{imaging::TiffCompressionLZW}) ==
             ImagingStatus::Ok;
    else if (jpeg)
        ok = encoder->SetOption("ImageQuality", 1.0f) == ImagingStatus::Ok;
    imaging::PixelFormat accepted{};
    ok = ok && encoder->SetSize(image.width, image.height) == ImagingStatus::Ok &&
         encoder->SetResolution(copy.dpiX, copy.dpiY) == ImagingStatus::Ok &&
         encoder->SetPixelFormat(*format, accepted) == ImagingStatus::Ok;
    if (!ok)
        return SaveOutcome::EncodingFailed;

    // Profiles and metadata are the working copy's; without them the image is still written.
    std::unique_ptr<imaging::ImageDecoder> source;
    if (factory.CreateDecoderFromFilename(workingCopyPath, source) == ImagingStatus::Ok)
    {
        if (!source->ColourContexts().empty())
            encoder->SetColourContexts(source->ColourContexts());
        encoder->CopyMetadataFrom(*source);
    }

    // The encoder converts the rows when it stores another format than the one asked for.
    const uint64_t rowBytes = image.RowBytes();
    if (encoder->WriteRows(*format, image.height, static_cast<uint32_t>(rowBytes), rowBytes * image.height,
                           image.pixels) != ImagingStatus::Ok)
        return SaveOutcome::EncodingFailed;
    switch (encoder->Commit())
    {
    case ImagingStatus::Ok:
    case ImagingStatus::MetadataNotKept:
        return SaveOutcome::Written;
    case ImagingStatus::NotKnownOnDisk:
        return SaveOutcome::WrittenNotKnownOnDisk;
    default:
        return SaveOutcome::EncodingFailed;
    }
}
