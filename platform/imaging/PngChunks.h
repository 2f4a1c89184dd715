#pragma once

#include "platform/imaging/FrameWriter.h"
#include "platform/imaging/ImagingStatus.h"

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

constexpr uint32_t PngChunkType(const char (&name)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

} // namespace imaging
