#pragma once

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/MetadataValue.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imaging
{

struct JpegHead;
class MetadataReader;
class RowSource;
class TiffHead;

struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct Resolution
{
    double dpiX = 0; // 0 when the file states none
    double dpiY = 0;
};

// Converted pixels of one stored row and where they lie upright: pixel i at (x + i·step.x, y + i·step.y).
struct UprightRun
{
    const uint8_t* pixels = nullptr;
    uint32_t count = 0;
    UprightPoint start;
    UprightPoint step;
};

// What an open does about a frame larger than its file may hold (see ImagingLimits).
enum class FrameCheck
{
    // Refuses the file unless it can fill the frame; a file proven before and unchanged since
    // (see ProvenFiles) is not read again for it.
    Prove,
    // Reads what the header says and proves nothing, for a caller that reads no pixels and
    // reserves no memory by the frame's size: FrameProven tells whether that size is sound. What
    // it reads of a file is bounded whatever the file holds, the metadata queries included, so the
    // window's thread may open it: a JPEG's head is walked once, within ImagingLimits'
    // maxStreamHeadBytes (see JpegOpen); a TIFF's head is read by our own reader within a budget
    // (see TiffHead), and libtiff opens the file only if rows are read.
    HeaderOnly,
};

// The first frame of an image file. Not for use by two threads at once.
class ImageDecoder
{
public:
    ~ImageDecoder();

    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Statuses: Unreadable (missing, a directory, no access), UnknownFormat (not JPEG, PNG or
    // TIFF, or a TIFF with several pages), UnsupportedPixelFormat, SizeOutOfRange, OverMemoryBudget,
    // OutOfMemory, Stopped, Failed. `stop` is asked during the open and every later read.
    static ImagingStatus Open(const std::string& path, const ImagingLimits& limits,
                              std::unique_ptr<ImageDecoder>& decoder, FrameCheck check = FrameCheck::Prove,
                              const StopQuery& stop = {});

    const std::string& Path() const { return path_; }
    ContainerFormat Container() const;
    // The frame as stored, before its orientation.
    uint32_t Width() const;
    uint32_t Height() const;
    // From the EXIF of a JPEG or TIFF; upright when there is none.
    Orientation GetOrientation() const;
    // The frame as it is seen, turned by its orientation.
    uint32_t UprightWidth() const;
    uint32_t UprightHeight() const;
    // The format the file stores; an image with transparency reports an alpha format.
    PixelFormat GetPixelFormat() const;
    // From the container's own fields; a JPEG without JFIF density falls back to its EXIF.
    Resolution GetResolution() const;
    const std::vector<ColourContext>& ColourContexts() const { return colourContexts_; }
    // Whether the file is known to hold the frame: proven by this open or an earlier one, or small
    // enough to need no proof. Always true after a proving open.
    bool FrameProven() const { return frameProven_; }

    std::optional<MetadataValue> QueryMetadata(std::string_view queryPath) const;

    // Copies a rectangle of the frame converted to `target` (any byte-aligned non-indexed
    // format), rows `stride` bytes apart in a buffer of `bufferSize` bytes.
    ImagingStatus CopyPixels(const PixelRect& rect, PixelFormat target, uint32_t stride, uint64_t bufferSize,
                             uint8_t* buffer);
    // Reads a rectangle of the upright frame converted to `target`, stored row by stored row, and
    // hands each row's run to `sink`, which answers false to stop (Failed). A stored row is read
    // once whatever the orientation, so a caller places the runs without a copy of the frame.
    ImagingStatus ReadUpright(const PixelRect& rect, PixelFormat target,
                              const std::function<bool(const UprightRun&)>& sink);

private:
    ImageDecoder(std::string path, std::unique_ptr<RowSource> source, std::shared_ptr<TiffHead> tiffHead,
                 std::shared_ptr<const JpegHead> jpegHead);
    Resolution ExifResolution() const;

    std::string path_;
    std::unique_ptr<RowSource> source_;
    std::unique_ptr<MetadataReader> metadata_;
    std::vector<ColourContext> colourContexts_;
    std::vector<uint8_t> row_;
    std::vector<uint8_t> converted_;
    mutable std::optional<Orientation> orientation_;
    bool frameProven_ = true;
};

} // namespace imaging
