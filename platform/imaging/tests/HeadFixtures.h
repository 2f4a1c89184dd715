#pragma once

// Files whose headers hold far more than a decode needs, kept small on disk.

#include "platform/imaging/tests/ImagingFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imaging::testing
{

// The fixture's PNG with `count` private ancillary chunks of `chunkBytes` zero bytes each right
// after its IHDR, before its colour profile, resolution and image data. Written sparse: chunks of
// gigabytes take a few blocks on disk.
void WritePngWithLargePrivateChunks(const std::string& path, const PngFixture& fixture, uint32_t count,
                                    uint32_t chunkBytes);

// Where a JPEG's added segments go: right after its start of image, where EXIF, profiles and
// editors' data sit; after its leading application segments (its EXIF, XMP and profile), before its
// tables and frame header; or between its frame header and its first scan.
enum class JpegSegmentsAt
{
    StartOfImage,
    AfterApplicationSegments,
    BeforeFirstScan,
};

// The fixture's JPEG with `count` segments of `marker` and `payloadBytes` zero bytes each (65,533
// the most a segment holds) added where asked. Written sparse: a thousand of the largest segments
// take a few blocks on disk.
void WriteJpegWithSegments(const std::string& path, const JpegFixture& fixture, JpegSegmentsAt at,
                           uint8_t marker, uint32_t count, uint16_t payloadBytes = 65533);
// The JPEG `jpeg` with such segments added after its first `split` bytes, which end a segment.
void WriteJpegWithSegmentsAfter(const std::string& path, const std::vector<uint8_t>& jpeg, size_t split,
                                uint8_t marker, uint32_t count, uint16_t payloadBytes = 65533);
// The same, added to the JPEG file at `path`.
void AddJpegSegments(const std::string& path, JpegSegmentsAt at, uint8_t marker, uint32_t count,
                     uint16_t payloadBytes = 65533);

// Moves the EXIF segment of the JPEG file at `path` between its frame header and its first scan,
// behind `count` empty APP15 segments: more than a header-only open passes over put it out of that
// open's sight, and the frame header in it.
void PutExifBehindSegments(const std::string& path, uint32_t count);

// The offset of a JPEG's frame header, from its marker, and just past its end.
size_t JpegFrameHeaderOffset(const std::vector<uint8_t>& jpeg);
size_t JpegFrameHeaderEnd(const std::vector<uint8_t>& jpeg);

// A 64 × 64 grey TIFF page, upright, with a camera model and an EXIF directory of its ISO, followed
// by `directories` reduced-image directories of one column of `strips` one-row strips each, whose
// offsets and byte counts are two tables all of them share, naming the page's pixels: 8 MB for a
// million strips.
void WriteTiffWithReducedDirectories(const std::string& path, uint32_t directories, uint32_t strips);

// A TIFF that carries far more in its tags than its image needs, as layered TIFFs and some camera
// files do: a 64 × 64 grey page, one strip, with a camera model, an orientation and an EXIF directory
// of its ISO, and whatever is asked for below. Large tag data lies in a hole at the file's end: a
// tag of 70 MiB takes no blocks on disk.
struct LargeTagTiff
{
    uint16_t orientation = 1;
    // Of ImageSourceData (37724) in the first directory, as layered TIFFs carry their layers.
    uint64_t sourceDataBytes = 0;
    // An XMP packet stating tiff:Compression as `xmpCompression`, padded to at least this size.
    uint64_t xmpBytes = 0;
    uint16_t xmpCompression = 1;
    // EXIF tags of kSharedExifTagBytes each, all naming one block.
    uint32_t sharedExifTags = 0;
    // One EXIF tag of this many bytes.
    uint64_t exifTagBytes = 0;
    // An ICC profile, written in full.
    std::vector<uint8_t> iccProfile{};
};

void WriteLargeTagTiff(const std::string& path, const LargeTagTiff& tiff);

// Grey value of the large-tag TIFF's pixel (x, y).
inline uint8_t LargeTagTiffPixel(uint32_t x, uint32_t y)
{
    return static_cast<uint8_t>(x * 3 + y * 5);
}

inline constexpr uint32_t kSharedExifTagBytes = 64 * 1024;
inline constexpr char kLargeTagTiffModel[] = "Layered";
inline constexpr uint16_t kLargeTagTiffIso = 1250;

inline constexpr uint32_t kReducedTiffSide = 64;
inline constexpr char kReducedTiffModel[] = "Reduced";
inline constexpr uint16_t kReducedTiffIso = 800;

} // namespace imaging::testing
