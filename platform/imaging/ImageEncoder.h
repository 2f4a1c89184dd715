#pragma once

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/FrameWriter.h"
#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/JpegMetadata.h"
#include "platform/imaging/PixelFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace imaging
{

class FileReplacement;
class ImageDecoder;

// Encoder option values by their stored type: "TiffCompressionMethod" takes an unsigned 8-bit
// value, "ImageQuality" a float.
using EncoderOption = std::variant<uint8_t, float>;

// Values of "TiffCompressionMethod".
enum TiffCompressionOption : uint8_t
{
    TiffCompressionDontCare = 0,
    TiffCompressionNone = 1,
    TiffCompressionLZW = 4,
    TiffCompressionPackBits = 5,
    TiffCompressionDeflate = 6,
};

// Writes one frame over a file. Nothing reaches the file itself before Commit succeeds: the
// image, with its profile and metadata, is first written into a new file beside it. Calls in
// order: options, size, resolution, pixel format, colour contexts, metadata, rows, Commit.
class ImageEncoder
{
public:
    ~ImageEncoder();

    ImageEncoder(const ImageEncoder&) = delete;
    ImageEncoder& operator=(const ImageEncoder&) = delete;

    // CannotOpenForWriting when the file is write-protected, FolderNotWritable when its folder
    // takes no new file, NoSpace when the disk has no room for one.
    static ImagingStatus Open(ContainerFormat container, const std::string& path, const ImagingLimits& limits,
                              std::unique_ptr<ImageEncoder>& encoder);

    // "TiffCompressionMethod" (TIFF; see TiffCompressionOption) and "ImageQuality" (JPEG,
    // 0.0 to 1.0). Another name, a wrong type or a value out of range is InvalidArgument.
    ImagingStatus SetOption(std::string_view name, const EncoderOption& value);
    ImagingStatus SetSize(uint32_t width, uint32_t height);
    ImagingStatus SetResolution(double dpiX, double dpiY);
    // Takes the format of the caller's rows and answers with the format the file will store.
    ImagingStatus SetPixelFormat(PixelFormat requested, PixelFormat& accepted);
    // The first profile whose colour space matches the stored pixels is written; others are
    // dropped.
    ImagingStatus SetColourContexts(const std::vector<ColourContext>& contexts);
    // The metadata of the decoder's file goes into the new one. From JPEG to JPEG its segments
    // are copied byte for byte with the first rows, which a source that no longer reads fails as
    // Unreadable; otherwise EXIF, IPTC, XMP and comment are copied through Exiv2 after the pixels,
    // but for the tags that describe a TIFF's picture, which its writer sets. Before the first rows.
    ImagingStatus CopyMetadataFrom(const ImageDecoder& source);
    // Appends rows in `format` (converted when it is not the accepted one).
    ImagingStatus WriteRows(PixelFormat format, uint32_t lineCount, uint32_t stride, uint64_t bufferSize,
                            const uint8_t* rows);
    // A last look at the original before it is replaced (FileReplacement::SetCheckBeforeRename):
    // when it refuses, Commit answers TargetChanged and may be called again.
    void SetCheckBeforeReplace(std::function<bool()> check);
    // Asked, with what would be lost, before a replacement that cannot keep the file's owner or
    // its other hard links (FileReplacement::SetMayLoseOwnerOrLinks): without a yes, Commit answers
    // the status StatusOfLosses gives and may be called again.
    void SetMayLoseOwnerOrLinks(std::function<bool(ReplacementLosses)> consent);
    // Finishes the file, adds the metadata, reads the new file's header back (a JPEG's whole head
    // where the segments it carries are more than a header-only open passes over) and puts it in
    // place of the original. On failure the original is untouched and the new file is gone, but after
    // FolderNotWritable, which may be tried again; NoSpace names a full disk, WriteFailed also a
    // new file that does not open as the frame written. MetadataNotKept when the file was put in
    // place but some or all of the metadata could not be copied; NotKnownOnDisk when it was put in
    // place but the folder could not be flushed after it.
    ImagingStatus Commit();

private:
    ImageEncoder(ContainerFormat container, const ImagingLimits& limits,
                 std::unique_ptr<FileReplacement> file);
    ImagingStatus BeginFrame();
    bool CarriesJpegSegments() const;
    ImagingStatus AddMetadata();
    // Whether the new file opens as the frame written: WriteFailed when it does not.
    ImagingStatus ReadBack() const;
    ImagingStatus Fail(ImagingStatus status);

    ContainerFormat container_;
    ImagingLimits limits_;
    std::unique_ptr<FileReplacement> file_;
    std::unique_ptr<FrameWriter> writer_;
    FrameSettings settings_;
    bool sizeSet_ = false;
    bool formatSet_ = false;
    bool closed_ = false;   // after a failure or the commit
    bool finished_ = false; // the new file is complete and waits for its rename
    std::vector<ColourContext> contexts_;
    std::string metadataSource_;
    ContainerFormat metadataContainer_ = ContainerFormat::Jpeg;
    JpegMetadata jpegMetadata_;
    bool metadataKept_ = true;
    bool pngChunksCarried_ = false; // a PNG's chunks from a PNG, all of them in settings_.carried
    uint32_t rowsWritten_ = 0;
    std::vector<uint8_t> row_;
};

} // namespace imaging
