/*
 * Writes a finished batch image over its file in the container of its working copy.
 * ReadWorkingCopyInfo reads the working copy's container, upright size, orientation and
 * resolution; SaveBatchImage checks that the image fits its buffer, opens an encoder through
 * OpenBatchEncoder sized for the stored layout, writes the rows through WriteStoredRows and
 * commits through CommitBatchEncoder. OutcomeOfFailure turns each failing encoder status into a
 * SaveOutcome, and any status it does not name becomes EncodingFailed.
 */
#include "host/SaveBatchImage.h"

#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageEncoder.h"
#include "platform/imaging/ImagingFactory.h"

// When the working copy cannot be decoded, the struct's defaults come back: JPEG, 0 × 0, upright,
// 72 dpi.
WorkingCopyInfo ReadWorkingCopyInfo(const imaging::ImagingFactory& factory,
                                    const std::string& workingCopyPath)
{
    WorkingCopyInfo info;
    std::unique_ptr<imaging::ImageDecoder> decoder;
    if (factory.CreateDecoderFromFilename(workingCopyPath, decoder) != imaging::ImagingStatus::Ok)
        return info;
    info.container = decoder->Container();
    info.width = decoder->UprightWidth();
    info.height = decoder->UprightHeight();
    info.orientation = decoder->GetOrientation();
    const imaging::Resolution resolution = decoder->GetResolution();
    // A resolution with either axis zero or negative is ignored, so the 72 × 72 dpi default stays.
    if (resolution.dpiX > 0 && resolution.dpiY > 0)
    {
        info.dpiX = resolution.dpiX;
        info.dpiY = resolution.dpiY;
    }
    return info;
}

namespace
{

// What a failed open, write or commit of the encoder leaves the file as.
SaveOutcome OutcomeOfFailure(imaging::ImagingStatus status)
{
    // Statuses without a case of their own, such as OutOfMemory from WriteStoredRows, fall to
    // EncodingFailed.
    switch (status)
    {
    case imaging::ImagingStatus::CannotOpenForWriting:
        return SaveOutcome::CannotOpen;
    case imaging::ImagingStatus::FolderNotWritable:
        return SaveOutcome::FolderNotWritable;
    case imaging::ImagingStatus::NoSpace:
        return SaveOutcome::NoSpace;
    case imaging::ImagingStatus::TargetChanged:
        return SaveOutcome::FileChanged;
    case imaging::ImagingStatus::OwnerNotKept:
        return SaveOutcome::OwnerNotKept;
    case imaging::ImagingStatus::LinksNotKept:
        return SaveOutcome::LinksNotKept;
    case imaging::ImagingStatus::OwnerAndLinksNotKept:
        return SaveOutcome::OwnerAndLinksNotKept;
    case imaging::ImagingStatus::OwnerRefused:
        return SaveOutcome::OwnerRefused;
    case imaging::ImagingStatus::OwnerRefusedAndLinksNotKept:
        return SaveOutcome::OwnerRefusedAndLinksNotKept;
    case imaging::ImagingStatus::TargetReplaced:
        return SaveOutcome::FileReplaced;
    case imaging::ImagingStatus::AttributesNotKept:
        return SaveOutcome::AttributesNotKept;
    default:
        return SaveOutcome::EncodingFailed;
    }
}

// An upright image goes out as it is; a turned one a stored row at a time, gathered from it.
imaging::ImagingStatus WriteStoredRows(imaging::ImageEncoder& encoder, imaging::PixelFormat format,
                                       imaging::Orientation orientation, const OutputImage& image,
                                       uint32_t storedWidth, uint32_t storedHeight)
{
    using imaging::ImagingStatus;
    const uint64_t rowBytes = image.RowBytes();
    // An upright image goes out in a single call: height rows of rowBytes each, straight from the
    // buffer.
    if (orientation == imaging::Orientation::Upright)
        return encoder.WriteRows(format, image.height, static_cast<uint32_t>(rowBytes),
                                 rowBytes * image.height, image.pixels);
    // The byte size of one pixel in this layout, used to step through the upright rows while
    // gathering.
    const auto pixelBytes = static_cast<uint32_t>(image.layout.RowBytes(1));
    std::vector<uint8_t> row;
    try
    {
        // For example, a stored width of 4000 at 8 bytes per pixel needs a 32,000-byte row; if
        // that allocation fails, the result is OutOfMemory.
        row.resize(uint64_t(storedWidth) * pixelBytes);
    }
    catch (const std::bad_alloc&)
    {
        return ImagingStatus::OutOfMemory;
    }
    // Each stored row is gathered from the upright pixels according to the orientation and written
    // one at a time, top to bottom. The first failing write stops the loop, and its status is
    // returned.
    for (uint32_t y = 0; y < storedHeight; ++y)
    {
        imaging::GatherStoredRow(orientation, image.pixels, rowBytes, pixelBytes, storedWidth, storedHeight,
                                 y, row.data());
        const ImagingStatus status =
            encoder.WriteRows(format, 1, static_cast<uint32_t>(row.size()), row.size(), row.data());
        if (status != ImagingStatus::Ok)
            return status;
    }
    return ImagingStatus::Ok;
}

} // namespace

bool OutputImage::FitsBuffer() const
{
    // A null buffer or an empty image never fits.
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    // Row bytes × height ≤ buffer bytes, without forming the product.
    const uint64_t rowBytes = RowBytes();
    // Dividing avoids a 64-bit overflow. For example, rowBytes 12,000 and height 1,000 need
    // bufferBytes of at least 12,000,000. The row must also fit the uint32 stride that WriteRows
    // takes.
    return rowBytes <= bufferBytes / height && rowBytes <= std::numeric_limits<uint32_t>::max();
}

std::unique_ptr<imaging::ImageEncoder>
OpenBatchEncoder(const imaging::ImagingFactory& factory, const std::string& imagePath,
                 const std::string& workingCopyPath, const WorkingCopyInfo& copy, const OutputLayout& layout,
                 SaveOutcome* failure, const ReplaceChecks& checks)
{
    using imaging::ImagingStatus;
    *failure = SaveOutcome::EncodingFailed;
    // A layout with no output pixel format returns null, with failure left at EncodingFailed.
    const std::optional<imaging::PixelFormat> format = OutputPixelFormat(layout);
    if (!format)
        return nullptr;
    std::unique_ptr<imaging::ImageEncoder> encoder;
    // A failed open is reported through its own outcome, such as CannotOpen or NoSpace.
    const ImagingStatus opened = factory.CreateEncoder(copy.container, imagePath, encoder);
    if (opened != ImagingStatus::Ok)
    {
        *failure = OutcomeOfFailure(opened);
        return nullptr;
    }
    // Both checks are handed to the encoder before anything is written.
    encoder->SetCheckBeforeReplace(checks.fileUnchanged);
    encoder->SetMayLoseOwnerOrLinks(checks.mayLoseOwnerOrLinks);

    bool ok = true;
    // TIFF is written with LZW compression and JPEG at quality 1.0; other containers get no
    // option.
    if (copy.container == imaging::ContainerFormat::Tiff)
        ok = encoder->SetOption("TiffCompressionMethod", uint8_t{imaging::TiffCompressionLZW}) ==
             ImagingStatus::Ok;
    else if (copy.container == imaging::ContainerFormat::Jpeg)
        ok = encoder->SetOption("ImageQuality", 1.0f) == ImagingStatus::Ok;
    imaging::PixelFormat accepted{};
    // The size and dpi in copy are upright. An orientation that swaps axes stores the image
    // turned, so upright 3000 × 2000 becomes a 2000 × 3000 encoder.
    const bool swapped = imaging::SwapsAxes(copy.orientation);
    ok = ok &&
         encoder->SetSize(swapped ? copy.height : copy.width, swapped ? copy.width : copy.height) ==
             ImagingStatus::Ok &&
         encoder->SetResolution(copy.dpiX, copy.dpiY) == ImagingStatus::Ok &&
         encoder->SetPixelFormat(*format, accepted) == ImagingStatus::Ok;
    // A failed option, size, resolution or pixel format returns null with failure EncodingFailed.
    if (!ok)
        return nullptr;

    // Profiles and metadata are the working copy's; without them the image is still written.
    std::unique_ptr<imaging::ImageDecoder> source;
    // If the working copy cannot be decoded here, the image is written without its profiles and
    // metadata.
    if (factory.CreateDecoderFromFilename(workingCopyPath, source) == ImagingStatus::Ok)
    {
        if (!source->ColourContexts().empty())
            encoder->SetColourContexts(source->ColourContexts());
        encoder->CopyMetadataFrom(*source);
    }
    return encoder;
}

SaveOutcome CommitBatchEncoder(imaging::ImageEncoder& encoder)
{
    const imaging::ImagingStatus status = encoder.Commit();
    switch (status)
    {
    // Metadata that could not be kept still counts as Written.
    case imaging::ImagingStatus::Ok:
    case imaging::ImagingStatus::MetadataNotKept:
        return SaveOutcome::Written;
    case imaging::ImagingStatus::NotKnownOnDisk:
        return SaveOutcome::WrittenNotKnownOnDisk;
    default:
        return OutcomeOfFailure(status);
    }
}

SaveOutcome SaveBatchImage(const imaging::ImagingFactory& factory, const std::string& imagePath,
                           const std::string& workingCopyPath, const WorkingCopyInfo& copy,
                           const OutputImage& image, bool* isJpeg, const ReplaceChecks& checks)
{
    // isJpeg is set before any check, so it is reported even when the save fails.
    if (isJpeg != nullptr)
        *isJpeg = copy.container == imaging::ContainerFormat::Jpeg;
    if (!OutputPixelFormat(image.layout) || !image.FitsBuffer())
        return SaveOutcome::EncodingFailed;
    // The image's own size: the working copy's is the same wherever the writer calls this.
    WorkingCopyInfo sized = copy;
    // The encoder is sized from the pixels actually in the buffer.
    sized.width = image.width;
    sized.height = image.height;
    SaveOutcome failure{};
    const std::unique_ptr<imaging::ImageEncoder> encoder =
        OpenBatchEncoder(factory, imagePath, workingCopyPath, sized, image.layout, &failure, checks);
    if (!encoder)
        return failure;
    // These are the same swapped dimensions that OpenBatchEncoder gave the encoder, so the row
    // count and width match it.
    const bool swapped = imaging::SwapsAxes(copy.orientation);
    const uint32_t storedWidth = swapped ? image.height : image.width;
    const uint32_t storedHeight = swapped ? image.width : image.height;
    // The encoder converts the rows when it stores another format than the one asked for.
    const imaging::ImagingStatus written = WriteStoredRows(
        *encoder, *OutputPixelFormat(image.layout), copy.orientation, image, storedWidth, storedHeight);
    // A failed write returns before Commit, so the encoder goes away uncommitted.
    if (written != imaging::ImagingStatus::Ok)
        return OutcomeOfFailure(written);
    return CommitBatchEncoder(*encoder);
}
