#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

namespace imaging
{

constexpr uint8_t kJpegStartOfScan = 0xDA;

// SOF0 to SOF15 but for the Huffman table, arithmetic conditioning and reserved markers.
inline bool IsJpegFrameMarker(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where one marker segment of a JPEG file lies.
struct JpegSegmentPlace
{
    uint8_t marker = 0;
    uint64_t payloadOffset = 0; // just past the length field
    uint32_t payloadLength = 0;
};

// Hands `visit` the marker segments from the start of the file up to and including the first
// start of scan, one at a time, whatever their number; `visit` may read the file, and answers false
// to end the walk. The first scan's place; nothing when the file is not laid out as a JPEG or the
// walk was ended. Bytes between segments are skipped, as decoders do.
std::optional<JpegSegmentPlace> WalkJpegSegments(std::FILE* file,
                                                 const std::function<bool(const JpegSegmentPlace&)>& visit);

// The offset just past the end-of-image marker of the image that starts the file, found by
// walking its scans from the first one.
std::optional<uint64_t> FindJpegEnd(std::FILE* file, const JpegSegmentPlace& firstScan);

bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* bytes, size_t count);

} // namespace imaging
