#pragma once

#include <cstdint>

namespace imaging
{

struct ImagingLimits
{
    // Larger sides are refused as out of range: the image buffer addresses rows with 32-bit
    // strides, and no camera or scanner image comes near this.
    uint32_t maxSide = 32767;
    // Working memory one codec may use for one image (progressive JPEG coefficients, a TIFF
    // strip or tile row, an interlaced PNG); beyond it the image counts as out of memory.
    uint64_t maxCodecMemory = uint64_t{1} << 30;
    // Largest metadata chunk (PNG text, ICC) a codec may inflate.
    uint64_t maxChunkBytes = uint64_t{64} << 20;
    // A header may declare far more pixels than its file holds, and a frame's memory is reserved
    // before its rows are read: a frame of more sample bytes than this opens only when its file
    // can hold them, proven once for a file as long as it is unchanged (see FrameCheck). A smaller
    // one costs little and fails at its first missing row.
    uint64_t maxUnprovenFrameBytes = uint64_t{16} << 20;
    // Arithmetic coding has no floor of bits per block, so no file can prove a frame of it: one whose
    // decode holds more bytes than this (the working image it is decoded into, the codec's whole
    // frame of coefficients where it gathers scans, a TIFF's strip and band) is refused as too large
    // for its file, in every open. It holds the largest real photos we open, the 102 megapixels of
    // RGB of medium-format cameras, decoded as they are read.
    uint64_t maxArithmeticFrameBytes = uint64_t{102'000'000} * 3;
    // Where a JPEG stream's first scan must start, and the bytes an open that proves nothing may read
    // of a TIFF's strip heads: what the window's thread may read of a file. Metadata before the
    // first scan (EXIF, ICC profiles of at most 16 MB, XMP) stays far below it.
    uint64_t maxStreamHeadBytes = uint64_t{64} << 20;
};

} // namespace imaging
