/*
 * Writes one frame to a new file held by a FileReplacement, which replaces the target only at
 * Commit. The setters record settings_ until the first WriteRows call starts the frame writer
 * through BeginFrame; from then on they refuse. Commit finishes the writer, carries metadata from
 * the file a decoder had opened, flushes, and reopens the new file through ImageDecoder to check
 * it. Only then does it replace the target. closed_ marks an encoder that can do nothing more;
 * Fail sets it and drops the writer and the file.
 */
#include "platform/imaging/ImageEncoder.h"

#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/MetadataCopier.h"
#include "platform/imaging/PngChunks.h"
#include "platform/imaging/RowConverter.h"

#include <tiffio.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>

namespace imaging
{

namespace
{
std::optional<uint16_t> TiffCompressionTag(uint8_t option)
{
    // DontCare writes LZW. Any option outside these cases yields nullopt, which SetOption turns
    // into InvalidArgument.
    switch (option)
    {
    case TiffCompressionDontCare:
    case TiffCompressionLZW:
        return COMPRESSION_LZW;
    case TiffCompressionNone:
        return COMPRESSION_NONE;
    case TiffCompressionPackBits:
        return COMPRESSION_PACKBITS;
    case TiffCompressionDeflate:
        return COMPRESSION_ADOBE_DEFLATE;
    default:
        return std::nullopt;
    }
}

// A write that failed names its cause through errno, cleared before it: a full disk is told apart.
template <typename Call> ImagingStatus WithWriteCause(Call call)
{
    // errno is cleared first, so a WriteFailed is classified by the errno left during this call
    // and not by an older one. Any other status passes through unchanged.
    errno = 0;
    const ImagingStatus status = call();
    return status == ImagingStatus::WriteFailed ? StatusOfWriteError(errno) : status;
}

ImagingStatus Flush(std::FILE* stream)
{
    return std::fflush(stream) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
}

ProfileColourSpace ColourSpaceOf(PixelFormat format)
{
    // The CMYK formats are CMYK and single-channel non-indexed formats are gray. Every other
    // format, indexed ones included, is RGB.
    const PixelFormatInfo& info = DescribePixelFormat(format);
    if (format == PixelFormat::Format32bppCMYK || format == PixelFormat::Format64bppCMYK)
        return ProfileColourSpace::CMYK;
    return info.channelCount == 1 && !info.indexed ? ProfileColourSpace::Gray : ProfileColourSpace::RGB;
}
} // namespace

ImageEncoder::ImageEncoder(ContainerFormat container, const ImagingLimits& limits,
                           std::unique_ptr<FileReplacement> file)
    : container_(container), limits_(limits), file_(std::move(file))
{
}

ImageEncoder::~ImageEncoder() = default;

ImagingStatus ImageEncoder::Open(ContainerFormat container, const std::string& path,
                                 const ImagingLimits& limits, std::unique_ptr<ImageEncoder>& encoder)
{
    std::unique_ptr<FileReplacement> file;
    // Nothing is written yet, and on failure `encoder` is left as it was.
    const ImagingStatus status = FileReplacement::Begin(path, file);
    if (status != ImagingStatus::Ok)
        return status;
    encoder.reset(new ImageEncoder(container, limits, std::move(file)));
    return ImagingStatus::Ok;
}

ImagingStatus ImageEncoder::SetOption(std::string_view name, const EncoderOption& value)
{
    // Options count only before the writer starts.
    if (writer_ != nullptr || closed_)
        return ImagingStatus::InvalidArgument;
    // A name given for the wrong container, or with the wrong value type, falls through to
    // InvalidArgument.
    if (name == "TiffCompressionMethod" && container_ == ContainerFormat::Tiff &&
        std::holds_alternative<uint8_t>(value))
    {
        const std::optional<uint16_t> tag = TiffCompressionTag(std::get<uint8_t>(value));
        if (!tag)
            return ImagingStatus::InvalidArgument;
        settings_.tiffCompression = *tag;
        return ImagingStatus::Ok;
    }
    if (name == "ImageQuality" && container_ == ContainerFormat::Jpeg && std::holds_alternative<float>(value))
    {
        const float quality = std::get<float>(value);
        // Written as a negated range test so that NaN also fails.
        if (!(quality >= 0.0f && quality <= 1.0f))
            return ImagingStatus::InvalidArgument;
        // For example, 0.75 gives 75 and 0.333 gives 33.3, rounded to 33.
        settings_.jpegQuality = static_cast<int>(std::lround(quality * 100.0f));
        return ImagingStatus::Ok;
    }
    return ImagingStatus::InvalidArgument;
}

ImagingStatus ImageEncoder::SetSize(uint32_t width, uint32_t height)
{
    if (writer_ != nullptr || closed_ || width == 0 || height == 0)
        return ImagingStatus::InvalidArgument;
    // Each side is checked alone against maxSide; zero sides were refused above as
    // InvalidArgument.
    if (width > limits_.maxSide || height > limits_.maxSide)
        return ImagingStatus::SizeOutOfRange;
    settings_.width = width;
    settings_.height = height;
    sizeSet_ = true;
    return ImagingStatus::Ok;
}

ImagingStatus ImageEncoder::SetResolution(double dpiX, double dpiY)
{
    // Zero is accepted, but negative, infinite and NaN values are not.
    if (writer_ != nullptr || closed_ || !std::isfinite(dpiX) || !std::isfinite(dpiY) || dpiX < 0 || dpiY < 0)
        return ImagingStatus::InvalidArgument;
    settings_.dpiX = dpiX;
    settings_.dpiY = dpiY;
    return ImagingStatus::Ok;
}

ImagingStatus ImageEncoder::SetPixelFormat(PixelFormat requested, PixelFormat& accepted)
{
    if (writer_ != nullptr || closed_ || !LayoutOfPixelFormat(requested))
        return ImagingStatus::InvalidArgument;
    // The container may accept a format other than the one requested; the caller learns it through
    // `accepted`, and WriteRows converts rows given in any other format.
    settings_.format = AcceptedPixelFormat(container_, requested);
    formatSet_ = true;
    accepted = settings_.format;
    return ImagingStatus::Ok;
}

ImagingStatus ImageEncoder::SetColourContexts(const std::vector<ColourContext>& contexts)
{
    if (writer_ != nullptr || closed_)
        return ImagingStatus::InvalidArgument;
    contexts_ = contexts;
    return ImagingStatus::Ok;
}

ImagingStatus ImageEncoder::CopyMetadataFrom(const ImageDecoder& source)
{
    if (writer_ != nullptr || closed_)
        return ImagingStatus::InvalidArgument;
    // Only the path and container are kept, not the decoder. The file at that path is read again
    // at BeginFrame and Commit.
    metadataSource_ = source.Path();
    metadataContainer_ = source.Container();
    return ImagingStatus::Ok;
}

bool ImageEncoder::CarriesJpegSegments() const
{
    // Raw segments are carried only from a JPEG into a JPEG.
    return !metadataSource_.empty() && container_ == ContainerFormat::Jpeg &&
           metadataContainer_ == ContainerFormat::Jpeg;
}

ImagingStatus ImageEncoder::BeginFrame()
{
    // Reached from the first WriteRows, which closes the encoder if this fails.
    if (!sizeSet_ || !formatSet_)
        return ImagingStatus::InvalidArgument;
    const ProfileColourSpace wanted = ColourSpaceOf(settings_.format);
    // The first context whose colour space matches the accepted format becomes the profile. When
    // none matches, settings_.profile is left unchanged.
    for (const ColourContext& context : contexts_)
        if (context.ColourSpace() == wanted)
        {
            settings_.profile = context;
            break;
        }
    // Parsing and writing again loses what Exiv2 does not model (several makers' notes,
    // extended XMP), so JPEG segments go over as they are; so do a PNG's chunks, and the TIFF tags
    // it leaves to the image's writer.
    if (CarriesJpegSegments())
    {
        // A source whose segments fail to read still gets its frame written; only the final status
        // reports the metadata as lost.
        metadataKept_ = jpegMetadata_.Read(metadataSource_) == ImagingStatus::Ok;
        // The writer calls back into this encoder, so the callback is valid only while the encoder
        // lives.
        settings_.jpegSegments = [this](std::FILE* file, JpegFrameSide side)
        { return jpegMetadata_.WriteSegments(file, side); };
    }
    else if (!metadataSource_.empty() && container_ == ContainerFormat::Png &&
             metadataContainer_ == ContainerFormat::Png)
        // Held until the pixels are written: as much as a codec may hold, as private chunks may
        // weigh far more than the metadata any one chunk inflates to.
        pngChunksCarried_ = metadataKept_ =
            ReadPngChunks(metadataSource_, limits_.maxCodecMemory, settings_.carried) == ImagingStatus::Ok;
    else if (!metadataSource_.empty() && container_ == ContainerFormat::Tiff)
        settings_.tiffTags = ReadDescriptiveTiffTags(metadataSource_);
    // The writer writes into the replacement's stream, not the target path.
    writer_ = CreateFrameWriter(container_, file_->Stream(), limits_.maxCodecMemory);
    return WithWriteCause([&] { return writer_->Begin(settings_); });
}

ImagingStatus ImageEncoder::Fail(ImagingStatus status)
{
    // Once closed, every later call except the two Set hooks returns InvalidArgument, and those
    // two do nothing because file_ is gone.
    closed_ = true;
    writer_.reset();
    file_.reset();
    return status;
}

ImagingStatus ImageEncoder::WriteRows(PixelFormat format, uint32_t lineCount, uint32_t stride,
                                      uint64_t bufferSize, const uint8_t* rows)
{
    if (closed_)
        return ImagingStatus::InvalidArgument;
    const std::optional<RowLayout> sourceLayout = LayoutOfPixelFormat(format);
    if (!sourceLayout || rows == nullptr || lineCount == 0)
        return ImagingStatus::InvalidArgument;
    const uint64_t rowBytes = static_cast<uint64_t>(settings_.width) * sourceLayout->BytesPerPixel();
    // Rows are limited to the frame height. For example, with height 100 and 90 rows written, 11
    // more are refused and 10 are taken. As in CopyPixels, the last row needs only rowBytes.
    if (stride < rowBytes || static_cast<uint64_t>(stride) * (lineCount - 1) + rowBytes > bufferSize ||
        static_cast<uint64_t>(rowsWritten_) + lineCount > settings_.height)
        return ImagingStatus::InvalidArgument;
    try
    {
        if (writer_ == nullptr)
        {
            const ImagingStatus status = BeginFrame();
            if (status != ImagingStatus::Ok)
                return Fail(status);
        }
        const RowLayout targetLayout = *LayoutOfPixelFormat(settings_.format);
        // Rows already in the accepted format go to the writer straight from the caller's buffer.
        // Others pass through row_.
        const bool convert = format != settings_.format;
        if (convert)
            row_.resize(static_cast<size_t>(settings_.width) * targetLayout.BytesPerPixel());
        for (uint32_t i = 0; i < lineCount; ++i)
        {
            const uint8_t* row = rows + static_cast<uint64_t>(stride) * i;
            if (convert)
            {
                ConvertRow(row, *sourceLayout, row_.data(), targetLayout, settings_.width);
                row = row_.data();
            }
            const ImagingStatus status = WithWriteCause([&] { return writer_->WriteRow(row); });
            if (status != ImagingStatus::Ok)
                return Fail(status);
            // Counts only rows the writer accepted; Commit requires the full height.
            ++rowsWritten_;
        }
        return ImagingStatus::Ok;
    }
    catch (const std::bad_alloc&)
    {
        return Fail(ImagingStatus::OutOfMemory);
    }
}

ImagingStatus ImageEncoder::AddMetadata()
{
    // The JPEG trailer goes into the stream, and Commit flushes it afterwards.
    if (CarriesJpegSegments())
        return jpegMetadata_.AppendTrailer(file_->Stream());
    // Every chunk that holds metadata went over as it was; a rewrite would change their bytes.
    if (pngChunksCarried_)
        return ImagingStatus::Ok;
    // CopyMetadataInto works on the file by path, so every buffered byte must reach it first.
    if (std::fflush(file_->Stream()) != 0)
        return ImagingStatus::WriteFailed;
    switch (CopyMetadataInto(metadataSource_, file_->NewFilePath(), limits_.maxCodecMemory))
    {
    case MetadataCopy::Copied:
        return ImagingStatus::Ok;
    // A copy that could not be made leaves the frame valid and only marks the metadata as lost.
    case MetadataCopy::NotCopied:
        metadataKept_ = false;
        return ImagingStatus::Ok;
    case MetadataCopy::TargetDamaged:
        break;
    }
    return ImagingStatus::WriteFailed;
}

// A metadata rewrite the readers refuse, or a disk that kept other bytes than it was given, would
// otherwise leave the user a file that no longer opens in place of one that did.
ImagingStatus ImageEncoder::ReadBack() const
{
    // Reopens the new file with the encoder's own limits and accepts it only as the same container
    // and stored size that were written.
    const auto opensAsWritten = [&](FrameCheck check)
    {
        std::unique_ptr<ImageDecoder> written;
        return ImageDecoder::Open(file_->NewFilePath(), limits_, written, check) == ImagingStatus::Ok &&
               written->Container() == container_ && written->Width() == settings_.width &&
               written->Height() == settings_.height;
    };
    // The header-only open is tried first because its reads are bounded.
    if (opensAsWritten(FrameCheck::HeaderOnly))
        return ImagingStatus::Ok;
    // Segments carried from the source may be more than an open of the header alone passes over
    // before the frame header; the load walks them all, and so does an open that proves the frame.
    return CarriesJpegSegments() && opensAsWritten(FrameCheck::Prove) ? ImagingStatus::Ok
                                                                      : ImagingStatus::WriteFailed;
}

void ImageEncoder::SetCheckBeforeReplace(std::function<bool()> check)
{
    // Forwarded only while the replacement exists; after Commit or Fail the hook is dropped.
    if (file_ != nullptr)
        file_->SetCheckBeforeRename(std::move(check));
}

void ImageEncoder::SetMayLoseOwnerOrLinks(std::function<bool(ReplacementLosses)> consent)
{
    if (file_ != nullptr)
        file_->SetMayLoseOwnerOrLinks(std::move(consent));
}

ImagingStatus ImageEncoder::Commit()
{
    if (closed_)
        return ImagingStatus::InvalidArgument;
    // Committing before every row is written closes the encoder. After a finished frame, only the
    // replacement step is retried.
    if (!finished_ && (writer_ == nullptr || rowsWritten_ != settings_.height))
        return Fail(ImagingStatus::InvalidArgument);
    bool notKnownOnDisk = false;
    try
    {
        ImagingStatus status = ImagingStatus::Ok;
        if (!finished_)
        {
            // The writer is dropped whatever Finish reports, so the steps below never reach it
            // again.
            status = WithWriteCause([&] { return writer_->Finish(); });
            writer_.reset();
            if (status == ImagingStatus::Ok && !metadataSource_.empty())
                status = WithWriteCause([&] { return AddMetadata(); });
            if (status == ImagingStatus::Ok)
                status = WithWriteCause([&] { return Flush(file_->Stream()); });
            if (status == ImagingStatus::Ok)
                status = ReadBack();
            // Set only when all of finish, metadata, flush and read-back succeeded, so a later
            // Commit goes straight to file_->Commit.
            finished_ = status == ImagingStatus::Ok;
        }
        if (status == ImagingStatus::Ok)
            status = file_->Commit();
        // The new file stays, complete, for another commit.
        if (status == ImagingStatus::TargetChanged || StoppedForLosses(status) ||
            status == ImagingStatus::FolderNotWritable)
            return status;
        // The encoder closes as after success, but this status outranks MetadataNotKept.
        if (status == ImagingStatus::NotKnownOnDisk)
            notKnownOnDisk = true;
        else if (status != ImagingStatus::Ok)
            return Fail(status);
    }
    catch (const std::bad_alloc&)
    {
        return Fail(ImagingStatus::OutOfMemory);
    }
    file_.reset();
    closed_ = true;
    // The file itself may be lost: that weighs more than its metadata.
    if (notKnownOnDisk)
        return ImagingStatus::NotKnownOnDisk;
    // MetadataNotKept reports a frame that was written while some of the source's metadata could
    // not be carried.
    return metadataKept_ ? ImagingStatus::Ok : ImagingStatus::MetadataNotKept;
}

} // namespace imaging
