#pragma once

#include "platform/imaging/FrameWriter.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imaging
{

// Reads the chunks of a PNG file that describe its picture and that no other step writes: its
// colour description (gAMA, cHRM, sRGB) and its texts (tEXt, zTXt, iTXt), byte for byte and in
// file order. Chunks whose checksum fails are left out, as decoders do. MetadataNotKept when the
// file cannot be walked or the chunks take more than `maxBytes`.
ImagingStatus ReadPngChunks(const std::string& path, uint64_t maxBytes, std::vector<CarriedBlock>& chunks);

// What a decode reads of a PNG file before its image data.
struct PngHead
{
    // The signature and the chunks the decode uses, whole and in file order: IHDR, PLTE, tRNS,
    // the colour description (gAMA, cHRM, sRGB, iCCP) and pHYs; then the length and type of the
    // first IDAT chunk.
    std::vector<uint8_t> bytes;
    uint64_t dataOffset = 0; // of the first IDAT chunk's data
};

// Walks the chunks before the image data, seeking over the data of those the decode does not
// use, with at most `maxBytesRead` bytes read, asking `stop` at each read. Failed where the file
// is no PNG, ends before its image data, holds a critical chunk no decoder knows before it, or
// where that walk would read more than the bound; Stopped.
ImagingStatus ReadPngHead(int descriptor, uint64_t maxBytesRead, const StopQuery& stop, PngHead& head);

constexpr uint32_t PngChunkType(const char (&name)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

} // namespace imaging
