#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/WriterLayout.h"
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/Orientation.h"

namespace imaging
{
class ImageEncoder;
class ImagingFactory;
} // namespace imaging

// What the writer knows of an image's working copy, the source of everything but the pixels.
struct WorkingCopyInfo
{
    imaging::ContainerFormat container = imaging::ContainerFormat::Jpeg;
    uint32_t width = 0; // upright; 0 × 0 when the working copy cannot be read
    uint32_t height = 0;
    imaging::Orientation orientation = imaging::Orientation::Upright;
    double dpiX = 72;
    double dpiY = 72;
};
WorkingCopyInfo ReadWorkingCopyInfo(const imaging::ImagingFactory& factory,
                                    const std::string& workingCopyPath);

// The finished image, upright and interleaved in the shared image buffer.
struct OutputImage
{
    const uint8_t* pixels = nullptr;
    uint64_t bufferBytes = 0; // what the buffer holds
    uint32_t width = 0;
    uint32_t height = 0;
    OutputLayout layout;

    uint64_t RowBytes() const { return layout.RowBytes(width); }
    // Whether rows of the image fit the buffer, figured in 64 bits.
    bool FitsBuffer() const;
};

enum class SaveOutcome
{
    Written,
    WrittenNotKnownOnDisk, // in place, but the system could not confirm it reached the disk
    CannotOpen,            // the file is write-protected: left as it was, worth a retry
    FolderNotWritable,     // its folder is write-protected: left as it was, worth a retry
    EncodingFailed,        // the file is left as it was
    NoSpace,               // the disk or quota is full: the file is left as it was
    FileChanged,           // the file failed the check just before it was replaced: left as it was
    OwnerNotKept,          // the file's owner or group cannot be kept, and nobody agreed to lose
                           // them: left as it was
    LinksNotKept,          // the file has other hard links, and nobody agreed to split it from
                           // them: left as it was
    OwnerAndLinksNotKept,  // both of the two above
    FileReplaced,          // another file took its place while it was written: both left as they are
    AttributesNotKept,     // its permissions or extended attributes could not be given to the
                           // new version: left as it was
    OwnerRefused,          // as OwnerNotKept, for the user's own file whose file system refused
                           // its owner and group
    // both OwnerRefused and LinksNotKept
    OwnerRefusedAndLinksNotKept,
};

// A question asked just before the rename.
using FileCheck = std::function<bool()>;
struct ReplaceChecks
{
    FileCheck fileUnchanged; // whether the file is still the one the image may replace
    // whether the user agreed to lose what the file cannot keep
    std::function<bool(imaging::ReplacementLosses)> mayLoseOwnerOrLinks;
};

// Encodes the image over imagePath in the working copy's container, with its size, resolution,
// colour profiles and metadata, turned back to the layout its orientation tag describes. Until the encoder
// commits nothing reaches the file, so a failure leaves it as it was; a profile or metadata that cannot be
// copied leaves the image written without it. isJpeg tells whether the image was a JPEG.
SaveOutcome SaveBatchImage(const imaging::ImagingFactory& factory, const std::string& imagePath,
                           const std::string& workingCopyPath, const WorkingCopyInfo& copy,
                           const OutputImage& image, bool* isJpeg = nullptr,
                           const ReplaceChecks& checks = {});

// An encoder over imagePath, set up as SaveBatchImage sets it up for an image of the working copy's
// size in this layout, that takes the image's stored rows from top to bottom; null, with the
// reason in failure, when the file cannot take the image. Until Commit nothing reaches the file.
std::unique_ptr<imaging::ImageEncoder>
OpenBatchEncoder(const imaging::ImagingFactory& factory, const std::string& imagePath,
                 const std::string& workingCopyPath, const WorkingCopyInfo& copy, const OutputLayout& layout,
                 SaveOutcome* failure, const ReplaceChecks& checks = {});
// Puts the encoder's image in place of its file. After FileChanged, FolderNotWritable or an outcome
// about the file's owner or links the encoder may commit again.
SaveOutcome CommitBatchEncoder(imaging::ImageEncoder& encoder);
