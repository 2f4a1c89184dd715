#include "platform/imaging/PngChunks.h"

#include "platform/imaging/StdioFile.h"

#include <sys/types.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace imaging
{

namespace
{
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<uint32_t, 6> kCarriedTypes{PngChunkType("gAMA"), PngChunkType("cHRM"),
                                                PngChunkType("sRGB"), PngChunkType("tEXt"),
                                                PngChunkType("zTXt"), PngChunkType("iTXt")};
constexpr uint32_t kEnd = PngChunkType("IEND");
// The format caps a chunk at 2^31 - 1 bytes.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

uint32_t BigEndian(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
} // namespace

ImagingStatus ReadPngChunks(const std::string& path, uint64_t maxBytes, std::vector<CarriedBlock>& chunks)
{
    chunks.clear();
    const StdioFile file(std::fopen(path.c_str(), "rb"));
    std::array<uint8_t, kSignature.size()> signature{};
    if (file == nullptr ||
        std::fread(signature.data(), 1, signature.size(), file.get()) != signature.size() ||
        signature != kSignature)
        return ImagingStatus::MetadataNotKept;
    uint64_t total = 0;
    for (;;)
    {
        std::array<uint8_t, 8> header{};
        if (std::fread(header.data(), 1, header.size(), file.get()) != header.size())
            break; // a file that stops without its end chunk still has what came before
        const uint32_t length = BigEndian(header.data());
        const uint32_t type = BigEndian(header.data() + 4);
        if (length > kMaxChunkLength)
            break;
        if (type == kEnd)
            return ImagingStatus::Ok;
        if (std::find(kCarriedTypes.begin(), kCarriedTypes.end(), type) == kCarriedTypes.end())
        {
            if (fseeko(file.get(), static_cast<off_t>(length) + 4, SEEK_CUR) != 0)
                break;
            continue;
        }
        total += length;
        if (total > maxBytes)
        {
            chunks.clear();
            return ImagingStatus::MetadataNotKept;
        }
        CarriedBlock chunk{type, std::vector<uint8_t>(length)};
        std::array<uint8_t, 4> stored{};
        if (std::fread(chunk.data.data(), 1, length, file.get()) != length ||
            std::fread(stored.data(), 1, stored.size(), file.get()) != stored.size())
            break;
        uLong crc = crc32(0, header.data() + 4, 4);
        crc = crc32(crc, chunk.data.data(), length);
        if (crc == BigEndian(stored.data()))
            chunks.push_back(std::move(chunk));
    }
    return ImagingStatus::Ok;
}

} // namespace imaging
