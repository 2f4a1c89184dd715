#pragma once

#include "platform/imaging/FrameWriter.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imaging
{

// Reads the chunks of a PNG file that a Save carries into the file it writes, byte for byte and
// in file order: every ancillary chunk except those that describe the stored pixels' layout or
// depend on the pixels as stored (tRNS, hIST, sPLT, animation, and any chunk whose name says it
// is unsafe to copy after the image data changed, unless it is one the writer judges: gAMA, cHRM,
// sRGB, iCCP, sBIT, bKGD, cICP, mDCV, tIME). Also the IHDR and PLTE chunks, which the writer
// reads to judge sBIT and bKGD and never writes, and an empty IDAT where the image data began:
// chunks after it lay after the image data. Chunks whose checksum fails are left out, as decoders do.
// MetadataNotKept when the file cannot be walked or the chunks take more than `maxBytes`.
ImagingStatus ReadPngChunks(const std::string& path, uint64_t maxBytes, std::vector<CarriedBlock>& chunks);

// Whether an iCCP chunk's data holds this profile.
bool PngChunkHoldsProfile(const std::vector<uint8_t>& iccp, const std::vector<uint8_t>& profile);

// What a decode reads of a PNG file before its image data.
struct PngHead
{
    // The signature and the chunks the decode uses, whole and in file order: IHDR, PLTE, tRNS,
    // the colour description (gAMA, cHRM, sRGB, iCCP) and pHYs; then the length and type of the
    // first IDAT chunk.
    std::vector<uint8_t> bytes;
    uint64_t dataOffset = 0; // of the first IDAT chunk's data
    // False where the walk ended at its bounds before the image data: the bytes then end in an
    // empty IDAT chunk header, after a placeholder palette where a palette image had none yet, so
    // that the header reads; no rows can be read.
    bool whole = true;
};

// How far a walk of the head goes. Where it reaches `maxBytesRead` or `maxChunks` first, the head
// is cut there (see PngHead::whole). The chunks the decode uses may take `maxKeptBytes` in all;
// ancillary ones beyond are left out.
struct PngHeadBounds
{
    uint64_t maxBytesRead = UINT64_MAX;
    uint64_t maxChunks = UINT64_MAX;
    uint64_t maxKeptBytes = 0;
};

// Walks the chunks before the image data, seeking over the data of those the decode does not
// use and reading a chunk's header with the next ones only after a small chunk, asking `stop` at
// each read. Failed where the file is no PNG, ends before its image data, holds a critical chunk
// no decoder knows before it, or where its header or palette lie past the kept bound; Stopped.
ImagingStatus ReadPngHead(int descriptor, const PngHeadBounds& bounds, const StopQuery& stop, PngHead& head);

constexpr uint32_t PngChunkType(const char (&name)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

} // namespace imaging
