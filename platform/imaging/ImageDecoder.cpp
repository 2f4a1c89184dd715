/*
 * Opens an image file, identifies its container from its first bytes, and hands the open file to a
 * JPEG, PNG or TIFF row source. ImageDecoder then answers frame questions from that source's
 * FrameDescription and metadata queries through a MetadataReader. The MetadataReader is built from
 * the JPEG or TIFF head the open already read, so the head is not read again. Open also decides
 * whether the frame's size is proven and records proven files by their stamp. CopyPixels and
 * ReadUpright share the row_ buffer: each reads whole stored rows in order and converts only the
 * wanted span.
 */
#include "platform/imaging/ImageDecoder.h"

#include "platform/imaging/HeadBudget.h"
#include "platform/imaging/JpegHead.h"
#include "platform/imaging/JpegRowSource.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/imaging/PngRowSource.h"
#include "platform/imaging/ProvenFiles.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/TiffHead.h"
#include "platform/imaging/TiffHeadSource.h"
#include "platform/imaging/TiffRowSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

namespace imaging
{

namespace
{
// On success `file` owns the descriptor and `stamp` describes the file actually opened. On failure
// the descriptor is closed here. Only ENOMEM from open maps to OutOfMemory; every other failure is
// Unreadable.
ImagingStatus OpenRegularFile(const std::string& path, StdioFile& file, FileStamp& stamp)
{
    // Non-blocking, so that a FIFO given as an image cannot hang the open; regular files
    // read the same either way.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno == ENOMEM ? ImagingStatus::OutOfMemory : ImagingStatus::Unreadable;
    struct stat status;
    // fstat on the descriptor, not stat on the path, so the check applies to the file that was
    // opened. Directories, FIFOs and devices are refused here, after the non-blocking open has
    // already returned.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(descriptor);
        return ImagingStatus::Unreadable;
    }
    // Taken from the same fstat, so the stamp that IsProvenFile and StillStamped compare belongs
    // to this very file.
    stamp = StampOf(status);
    file.reset(fdopen(descriptor, "rb"));
    // When fdopen fails, no stream owns the descriptor, so it must be closed by hand.
    if (file == nullptr)
    {
        close(descriptor);
        return ImagingStatus::Unreadable;
    }
    return ImagingStatus::Ok;
}

// The metadata queries read what the open's walk of the file's head found: a JPEG's segments as its
// walk kept them, and the TiffHead through which an open that reads the header alone reads a TIFF.
// So the file's head is read once, within one budget.
ImagingStatus OpenRowSource(StdioFile file, const ImagingLimits& limits, FrameCheck check,
                            const StopQuery& stop, std::unique_ptr<RowSource>& source,
                            std::shared_ptr<TiffHead>& tiffHead, std::shared_ptr<const JpegHead>& jpegHead)
{
    // Read apart from the stream, which would fill a whole buffer.
    uint8_t signature[kContainerSignatureBytes] = {};
    // pread at offset 0 leaves the stream's position untouched, and an interrupted read is
    // retried. A short or empty file passes only the count actually read, which can be zero, to
    // SniffContainer.
    ssize_t read = 0;
    do
        read = pread(fileno(file.get()), signature, sizeof signature, 0);
    while (read < 0 && errno == EINTR);
    if (read < 0)
        return ImagingStatus::Unreadable;
    const std::optional<ContainerFormat> container = SniffContainer(signature, static_cast<size_t>(read));
    if (!container)
        return ImagingStatus::UnknownFormat;
    switch (*container)
    {
    case ContainerFormat::Jpeg:
        // HeaderOnly maps to the JPEG header-only open and Prove maps to Rows. The JPEG open fills
        // jpegHead for the metadata queries.
        return OpenJpegRowSource(std::move(file), limits, stop,
                                 check == FrameCheck::HeaderOnly ? JpegOpen::HeaderOnly : JpegOpen::Rows,
                                 source, jpegHead);
    case ContainerFormat::Png:
        return OpenPngRowSource(std::move(file), limits, stop,
                                check == FrameCheck::HeaderOnly ? PngOpen::HeaderOnly : PngOpen::Rows,
                                source);
    case ContainerFormat::Tiff:
        // A proving open goes straight to the full TIFF source, and tiffHead stays null. Otherwise
        // the head parsed from the descriptor is shared by the head source and, later, the
        // MetadataReader. A null head is Failed.
        if (check == FrameCheck::Prove)
            return OpenTiffRowSource(std::move(file), limits, stop, source);
        tiffHead = TiffHead::Read(fileno(file.get()));
        if (tiffHead == nullptr)
            return ImagingStatus::Failed;
        return OpenTiffHeadSource(std::move(file), tiffHead, limits, stop, source);
    }
    // Reached only if the container holds a value outside the three cases handled above.
    return ImagingStatus::UnknownFormat;
}

// The frame's samples as its pixel format counts them; what a reader proves is about as much.
uint64_t FrameBytes(uint32_t width, uint32_t height, PixelFormat format)
{
    // Computed in 64 bits and rounded up to whole bytes. For example, 1000×1000 at 24 bits gives
    // (24,000,000 + 7) / 8 = 3,000,000 bytes, and 3×1 at 1 bit gives (3 + 7) / 8 = 1 byte.
    return (uint64_t{width} * height * DescribePixelFormat(format).bitsPerPixel + 7) / 8;
}

// Whether the file at path is still the one stamped: the proof read that one.
bool StillStamped(const std::string& path, const FileStamp& stamp)
{
    struct stat status;
    // stat follows the path, so a file replaced or rewritten since the open has another stamp and
    // is not recorded as proven.
    return stat(path.c_str(), &status) == 0 && StampOf(status) == stamp;
}

bool RectInside(const PixelRect& rect, uint32_t width, uint32_t height)
{
    // Negative fields are refused, and the sums are taken in 64 bits so x + width cannot wrap.
    // With width 100, x = 10 and a rect width of 90 reach 100 and fit, but a rect width of 91 does
    // not. Empty rectangles pass.
    return rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
           static_cast<uint64_t>(rect.x) + static_cast<uint64_t>(rect.width) <= width &&
           static_cast<uint64_t>(rect.y) + static_cast<uint64_t>(rect.height) <= height;
}
} // namespace

ImageDecoder::ImageDecoder(std::string path, std::unique_ptr<RowSource> source,
                           std::shared_ptr<TiffHead> tiffHead, std::shared_ptr<const JpegHead> jpegHead)
    : path_(std::move(path)), source_(std::move(source))
{
    // The source must be non-null; it outlives every Frame() reference because the decoder owns
    // it. The heads are null for PNG and for a proving TIFF open.
    const FrameDescription& frame = source_->Frame();
    metadata_ =
        std::make_unique<MetadataReader>(path_, frame.container, std::move(tiffHead), std::move(jpegHead));
    colourContexts_ = frame.iccProfiles;
}

ImageDecoder::~ImageDecoder() = default;

ImagingStatus ImageDecoder::Open(const std::string& path, const ImagingLimits& limits,
                                 std::unique_ptr<ImageDecoder>& decoder, FrameCheck check,
                                 const StopQuery& stop)
{
    // Any bad_alloc during the open, including from the row sources, becomes OutOfMemory, and
    // `decoder` is then left as it was.
    try
    {
        StdioFile file;
        FileStamp stamp;
        ImagingStatus status = OpenRegularFile(path, file, stamp);
        if (status != ImagingStatus::Ok)
            return status;
        const bool provenBefore = IsProvenFile(stamp);
        // A file proven before, or opened for its header alone, is not proven now.
        ImagingLimits applied = limits;
        // `applied` is a copy, and its unproven bound is raised so that no frame exceeds it. The
        // caller's `limits` keep the real bound, which needsProof compares against below. The head
        // budget shrinks by one least read (256 bytes) for the signature's pread. For example,
        // 65,536 becomes 65,280, and a bound under 256 becomes 0 instead of wrapping.
        if (provenBefore || check == FrameCheck::HeaderOnly)
            applied.maxUnprovenFrameBytes = std::numeric_limits<uint64_t>::max();
        // The container's signature is read from the head too, at the cost of any read.
        if (check == FrameCheck::HeaderOnly)
            applied.maxStreamHeadBytes -= std::min(applied.maxStreamHeadBytes, HeadBudget::kLeastReadBytes);
        std::unique_ptr<RowSource> source;
        std::shared_ptr<TiffHead> tiffHead;
        std::shared_ptr<const JpegHead> jpegHead;
        status = OpenRowSource(std::move(file), applied, check, stop, source, tiffHead, jpegHead);
        if (status != ImagingStatus::Ok)
            return status;
        const FrameDescription& frame = source->Frame();
        // Measured against the caller's bound, so a header-only open still learns whether its size
        // is sound. For example, with a 100,000,000-byte bound, 8000×8000 at 32 bits is
        // 256,000,000 bytes and needs proof.
        const bool needsProof =
            FrameBytes(frame.width, frame.height, frame.pixelFormat) > limits.maxUnprovenFrameBytes;
        // Recorded only when this open did the proving, the frame needed it, the file was not
        // already recorded, and the path still names the stamped file.
        if (check == FrameCheck::Prove && needsProof && !provenBefore && StillStamped(path, stamp))
            RememberProvenFile(stamp);
        // Built with new because the constructor is private and out of make_unique's reach.
        decoder.reset(new ImageDecoder(path, std::move(source), std::move(tiffHead), std::move(jpegHead)));
        // False only for a header-only open of a frame over the bound that was never proven
        // before.
        decoder->frameProven_ = check == FrameCheck::Prove || provenBefore || !needsProof;
        return ImagingStatus::Ok;
    }
    catch (const std::bad_alloc&)
    {
        return ImagingStatus::OutOfMemory;
    }
}

ContainerFormat ImageDecoder::Container() const
{
    return source_->Frame().container;
}

uint32_t ImageDecoder::Width() const
{
    return source_->Frame().width;
}

uint32_t ImageDecoder::Height() const
{
    return source_->Frame().height;
}

Orientation ImageDecoder::GetOrientation() const
{
    // Computed on the first call and cached in the mutable field, which is one reason the decoder
    // is for a single thread. PNG is never queried. A TIFF reads the tag from its own IFD, and a
    // JPEG from the IFD inside APP1.
    if (!orientation_)
    {
        const ContainerFormat container = Container();
        const char* tagPath =
            container == ContainerFormat::Tiff ? "/ifd/{ushort=274}" : "/app1/ifd/{ushort=274}";
        const std::optional<MetadataValue> tag =
            container == ContainerFormat::Png ? std::nullopt : QueryMetadata(tagPath);
        // A missing tag, or one that is not a uint16_t, counts as upright.
        orientation_ = tag && std::holds_alternative<uint16_t>(*tag)
                           ? OrientationFromTag(std::get<uint16_t>(*tag))
                           : Orientation::Upright;
    }
    return *orientation_;
}

uint32_t ImageDecoder::UprightWidth() const
{
    // Axis-swapping orientations exchange the stored sides. For example, a stored 4000×3000 frame
    // needing a quarter turn is 3000×4000 upright.
    return SwapsAxes(GetOrientation()) ? Height() : Width();
}

uint32_t ImageDecoder::UprightHeight() const
{
    return SwapsAxes(GetOrientation()) ? Width() : Height();
}

PixelFormat ImageDecoder::GetPixelFormat() const
{
    return source_->Frame().pixelFormat;
}

Resolution ImageDecoder::GetResolution() const
{
    const FrameDescription& frame = source_->Frame();
    // The container's own density is used only when both axes are positive. Otherwise only a JPEG
    // consults EXIF; PNG and TIFF report zeros.
    if (frame.dpiX > 0 && frame.dpiY > 0)
        return {frame.dpiX, frame.dpiY};
    return frame.container == ContainerFormat::Jpeg ? ExifResolution() : Resolution{};
}

Resolution ImageDecoder::ExifResolution() const
{
    const std::optional<MetadataValue> x = QueryMetadata("/app1/ifd/{ushort=282}");
    const std::optional<MetadataValue> y = QueryMetadata("/app1/ifd/{ushort=283}");
    const std::optional<MetadataValue> unit = QueryMetadata("/app1/ifd/{ushort=296}");
    // Both axes must be doubles; otherwise the result is zeros, meaning none is stated.
    if (!x || !y || !std::holds_alternative<double>(*x) || !std::holds_alternative<double>(*y))
        return {};
    // An absent or non-uint16_t unit is taken as 2. In EXIF, 2 is per inch and 3 is per
    // centimetre.
    const uint16_t unitValue =
        unit && std::holds_alternative<uint16_t>(*unit) ? std::get<uint16_t>(*unit) : 2;
    // Unit 2 keeps the values, unit 3 multiplies by 2.54 (118.11 becomes about 300), and any other
    // unit yields 0 on both axes.
    const double scale = unitValue == 2 ? 1.0 : unitValue == 3 ? 2.54 : 0.0;
    return {std::get<double>(*x) * scale, std::get<double>(*y) * scale};
}

std::optional<MetadataValue> ImageDecoder::QueryMetadata(std::string_view queryPath) const
{
    // Answers from the heads the open kept, so a header-only open reads nothing further of the
    // file here.
    return metadata_->Query(queryPath);
}

ImagingStatus ImageDecoder::CopyPixels(const PixelRect& rect, PixelFormat target, uint32_t stride,
                                       uint64_t bufferSize, uint8_t* buffer)
{
    const FrameDescription& frame = source_->Frame();
    const std::optional<RowLayout> targetLayout = LayoutOfPixelFormat(target);
    // The target must have a row layout and not be CMYK. The rectangle is checked in stored
    // coordinates, unlike in ReadUpright.
    if (!targetLayout || targetLayout->order == SampleOrder::CMYK ||
        !RectInside(rect, frame.width, frame.height))
        return ImagingStatus::InvalidArgument;
    // An empty rectangle succeeds before the buffer is checked, so a null buffer is accepted then.
    if (rect.width == 0 || rect.height == 0)
        return ImagingStatus::Ok;
    const uint64_t rowBytes = static_cast<uint64_t>(rect.width) * targetLayout->BytesPerPixel();
    // Only the last row needs just rowBytes, not a full stride. For example, width 10 at 4 bytes
    // gives rowBytes 40; with stride 48 and height 3, the buffer needs 48 × 2 + 40 = 136 bytes.
    if (buffer == nullptr || stride < rowBytes ||
        static_cast<uint64_t>(stride) * (static_cast<uint64_t>(rect.height) - 1) + rowBytes > bufferSize)
        return ImagingStatus::InvalidArgument;
    try
    {
        // The source fills whole stored rows, so row_ holds the full frame width. It is kept
        // between calls.
        row_.resize(static_cast<size_t>(frame.width) * frame.rowLayout.BytesPerPixel());
        const size_t offset = static_cast<size_t>(rect.x) * frame.rowLayout.BytesPerPixel();
        for (int32_t i = 0; i < rect.height; ++i)
        {
            // Rows are read top to bottom. A failing row returns at once, and the rows already
            // converted stay in the buffer.
            const ImagingStatus status = source_->ReadRow(static_cast<uint32_t>(rect.y + i), row_.data());
            if (status != ImagingStatus::Ok)
                return status;
            // Only rect.width pixels starting at rect.x are converted, each output row landing
            // stride × i bytes into the buffer.
            ConvertRow(row_.data() + offset, frame.rowLayout, buffer + static_cast<uint64_t>(stride) * i,
                       *targetLayout, static_cast<uint32_t>(rect.width));
        }
        return ImagingStatus::Ok;
    }
    catch (const std::bad_alloc&)
    {
        return ImagingStatus::OutOfMemory;
    }
}

} // namespace imaging

namespace imaging
{

ImagingStatus ImageDecoder::ReadUpright(const PixelRect& rect, PixelFormat target,
                                        const std::function<bool(const UprightRun&)>& sink)
{
    const FrameDescription& frame = source_->Frame();
    const std::optional<RowLayout> targetLayout = LayoutOfPixelFormat(target);
    // Unlike CopyPixels, the rectangle is checked against the upright size, because `rect` is in
    // upright coordinates.
    if (!targetLayout || targetLayout->order == SampleOrder::CMYK ||
        !RectInside(rect, UprightWidth(), UprightHeight()))
        return ImagingStatus::InvalidArgument;
    if (rect.width == 0 || rect.height == 0)
        return ImagingStatus::Ok;
    // The stored rectangle behind the upright one, from two opposite corners.
    const Orientation orientation = GetOrientation();
    // Every orientation maps a rectangle onto a rectangle, so two opposite corners fix the stored
    // bounds. For example, corners stored at (5,2) and (1,7) give left 1, top 2, bottom 7 and
    // count 5.
    const UprightPoint a =
        StoredOf(orientation, frame.width, frame.height, uint32_t(rect.x), uint32_t(rect.y));
    const UprightPoint b = StoredOf(orientation, frame.width, frame.height, uint32_t(rect.x + rect.width - 1),
                                    uint32_t(rect.y + rect.height - 1));
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const auto count = static_cast<uint32_t>(std::max(a.x, b.x) - left + 1);
    const int32_t bottom = std::max(a.y, b.y);
    try
    {
        row_.resize(static_cast<size_t>(frame.width) * frame.rowLayout.BytesPerPixel());
        // converted_ is reused for each row, so a run's pixels are valid only during its sink
        // call.
        converted_.resize(static_cast<size_t>(count) * targetLayout->BytesPerPixel());
        const size_t offset = static_cast<size_t>(left) * frame.rowLayout.BytesPerPixel();
        // Each stored row is read once, top to bottom, whatever order the upright rows take.
        for (int32_t y = top; y <= bottom; ++y)
        {
            const ImagingStatus status = source_->ReadRow(static_cast<uint32_t>(y), row_.data());
            if (status != ImagingStatus::Ok)
                return status;
            ConvertRow(row_.data() + offset, frame.rowLayout, converted_.data(), *targetLayout, count);
            // The run starts where stored pixel (left, y) lies upright and advances by the
            // orientation's step for each following stored pixel.
            const UprightRun run{
                converted_.data(), count,
                UprightOf(orientation, frame.width, frame.height, uint32_t(left), uint32_t(y)),
                UprightStep(orientation)};
            // A sink that answers false stops the reading, and no later row is read.
            if (!sink(run))
                return ImagingStatus::Failed;
        }
        return ImagingStatus::Ok;
    }
    catch (const std::bad_alloc&)
    {
        return ImagingStatus::OutOfMemory;
    }
}

} // namespace imaging
