#pragma once

#include "platform/imaging/ImagingStatus.h"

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
    // Arithmetic coding has no floor of bits per block, so no file can prove a frame of it. It opens
    // while its decode holds no more than the largest real photos we open hold, the 102 megapixels
    // of medium-format cameras in the costliest coding they come in (4:4:4, progressive), and is
    // refused beyond, in every open. The working image and the codec's memory are each bounded by
    // what such a photo takes of them, as a sum would let through an image larger than any photo
    // on the share of a codec that holds little. So such photos open whatever their coding and cost
    // what they cost Huffman-coded and progressive, and a forged frame within the budgets costs what
    // a real one of its declared size would, at most both budgets together.
    // The working image a frame is decoded into (see WorkingImageBytes), with a TIFF's band and strip
    // or tile, which hold its samples too: 102 megapixels of RGB, alpha counted as a fourth plane;
    // grey of three times the pixels takes as much.
    uint64_t maxArithmeticFrameBytes = uint64_t{102'000'000} * 3;
    // What the codec holds beside it, libjpeg's whole frame of coefficients where it gathers scans:
    // the coefficients of those 102 megapixels at 4:4:4, 64 of 2 bytes for each 8 × 8 block of each
    // of 3 components, with a row and a column of blocks as long as the largest side (32767) for the
    // part blocks that sides of no multiple of 8 end in.
    uint64_t maxArithmeticCodecBytes = (uint64_t{102'000'000} / 64 + 2 * (32768 / 8)) * 3 * 64 * 2;
    // What an open that proves nothing, the window's, may read of a file's head: a JPEG's segments up
    // to its first scan, those it passes over costing a small read each; a PNG's chunks before its
    // image data; a TIFF's directories and strip heads together. Metadata the decode uses (EXIF, ICC
    // profiles of at most 16 MB, XMP) stays far below it; a TIFF's tags are read within TiffHead's
    // budget, far below it too, whatever they hold.
    uint64_t maxStreamHeadBytes = uint64_t{64} << 20;
};

// Ok for an arithmetic-coded frame whose working image and codec hold these bytes, or
// OverMemoryBudget where either is beyond its budget.
inline ImagingStatus ArithmeticFrameStatus(const ImagingLimits& limits, uint64_t frameBytes,
                                           uint64_t codecBytes)
{
    return frameBytes <= limits.maxArithmeticFrameBytes && codecBytes <= limits.maxArithmeticCodecBytes
               ? ImagingStatus::Ok
               : ImagingStatus::OverMemoryBudget;
}

} // namespace imaging
