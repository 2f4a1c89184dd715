#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <utility>
#include <vector>

namespace imaging
{

// What the walk of a JPEG's head keeps for the metadata queries: the payloads, past their
// signatures, of its first EXIF and its first XMP segment (APP1). The caption and the orientation
// read them here, so the file's head is walked once, within one bound.
struct JpegHead
{
    std::vector<uint8_t> exif; // empty where the walk found none
    std::vector<uint8_t> xmp;
};

// Gathers a JpegHead while the codec reads the head, as the marker processor of APP1 segments.
// The codec's error exit may jump out of Take at any read, over every frame between: so the
// storage is allocated beforehand, and a segment counts as kept only once read whole.
class JpegHeadSegments
{
public:
    JpegHeadSegments();

    // Takes the APP1 segment of `payloadBytes` next in the codec's input: kept when it is the first
    // of its kind, else passed over.
    void Take(j_decompress_ptr info, long payloadBytes);
    // What was kept, read whole.
    std::shared_ptr<const JpegHead> Head() const;

    // A segment's payload holds at most this much.
    static constexpr size_t kLargestPayloadBytes = 65533;

private:
    struct Kept
    {
        std::unique_ptr<uint8_t[]> bytes;
        size_t length = 0;
        bool whole = false;
    };
    // The segment's kind by its first bytes, and its signature's length; none where it is not one
    // still wanted.
    std::pair<Kept*, size_t> KeptFor(size_t startBytes);

    Kept exif_;
    Kept xmp_;
    std::array<uint8_t, 29> start_{}; // the longest signature, XMP's
};

} // namespace imaging
