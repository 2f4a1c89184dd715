#include "platform/imaging/PngChunks.h"

#include "platform/imaging/PngFileReader.h"
#include "platform/imaging/StdioFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace imaging
{

namespace
{
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<uint32_t, 6> kCarriedTypes{PngChunkType("gAMA"), PngChunkType("cHRM"),
                                                PngChunkType("sRGB"), PngChunkType("tEXt"),
                                                PngChunkType("zTXt"), PngChunkType("iTXt")};
constexpr std::array<uint32_t, 8> kHeadTypes{PngChunkType("IHDR"), PngChunkType("PLTE"), PngChunkType("tRNS"),
                                             PngChunkType("gAMA"), PngChunkType("cHRM"), PngChunkType("sRGB"),
                                             PngChunkType("iCCP"), PngChunkType("pHYs")};
constexpr uint32_t kData = PngChunkType("IDAT");
constexpr uint32_t kEnd = PngChunkType("IEND");
// The format caps a chunk at 2^31 - 1 bytes.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Length and type before a chunk's data, its checksum after.
constexpr uint64_t kChunkFrameBytes = 12;
// Enough for a run of small chunks' headers in one read.
constexpr size_t kWalkFillBytes = 16 * 1024;

uint32_t BigEndian(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

template <size_t count> bool Holds(const std::array<uint32_t, count>& types, uint32_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A chunk: where its length field lies, its data's length and its type.
struct ChunkPlace
{
    uint64_t offset = 0;
    uint32_t length = 0;
    uint32_t type = 0;

    uint64_t DataOffset() const { return offset + 8; }
    uint64_t End() const { return offset + kChunkFrameBytes + length; }
};

// Walks a PNG file's chunks in order, reading each one's length and type and seeking over its
// data, which the caller reads where it wants it.
class ChunkWalk
{
public:
    explicit ChunkWalk(PngFileReader& reader) : reader_(reader) {}

    bool ReadSignature()
    {
        std::array<uint8_t, kSignature.size()> signature{};
        return reader_.Read(0, signature.data(), signature.size()) && signature == kSignature;
    }

    // The chunk after the last one; none where the file ends, the reader ends, or the length is
    // one the format does not allow.
    std::optional<ChunkPlace> Next()
    {
        std::array<uint8_t, 8> header{};
        if (!reader_.Read(next_, header.data(), header.size()))
            return std::nullopt;
        const ChunkPlace place{next_, BigEndian(header.data()), BigEndian(header.data() + 4)};
        if (place.length > kMaxChunkLength)
            return std::nullopt;
        next_ = place.End();
        return place;
    }

private:
    PngFileReader& reader_;
    uint64_t next_ = kSignature.size();
};

// Critical chunks (an upper-case first letter) cannot be skipped: a decoder that does not know
// one cannot read the image.
bool Critical(uint32_t type)
{
    return (type & 0x20000000) == 0;
}
} // namespace

ImagingStatus ReadPngChunks(const std::string& path, uint64_t maxBytes, std::vector<CarriedBlock>& chunks)
{
    chunks.clear();
    const StdioFile file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return ImagingStatus::MetadataNotKept;
    PngFileReader reader(fileno(file.get()), kWalkFillBytes, std::numeric_limits<uint64_t>::max(), nullptr);
    ChunkWalk walk(reader);
    if (!walk.ReadSignature())
        return ImagingStatus::MetadataNotKept;
    uint64_t total = 0;
    // A file that stops without its end chunk still has what came before.
    while (const std::optional<ChunkPlace> place = walk.Next())
    {
        if (place->type == kEnd)
            break;
        if (!Holds(kCarriedTypes, place->type))
            continue;
        total += place->length;
        if (total > maxBytes)
        {
            chunks.clear();
            return ImagingStatus::MetadataNotKept;
        }
        CarriedBlock chunk{place->type, std::vector<uint8_t>(place->length)};
        std::array<uint8_t, 8> typeAndChecksum{};
        if (!reader.Read(place->offset + 4, typeAndChecksum.data(), 4) ||
            !reader.Read(place->DataOffset(), chunk.data.data(), place->length) ||
            !reader.Read(place->DataOffset() + place->length, typeAndChecksum.data() + 4, 4))
            break;
        uLong crc = crc32(0, typeAndChecksum.data(), 4);
        crc = crc32(crc, chunk.data.data(), place->length);
        if (crc == BigEndian(typeAndChecksum.data() + 4))
            chunks.push_back(std::move(chunk));
    }
    return ImagingStatus::Ok;
}

ImagingStatus ReadPngHead(int descriptor, uint64_t maxBytesRead, const StopQuery& stop, PngHead& head)
{
    head = {};
    PngFileReader reader(descriptor, kWalkFillBytes, maxBytesRead, &stop);
    ChunkWalk walk(reader);
    if (!walk.ReadSignature())
        return reader.Stopped() ? ImagingStatus::Stopped : ImagingStatus::Failed;
    head.bytes.assign(kSignature.begin(), kSignature.end());
    while (const std::optional<ChunkPlace> place = walk.Next())
    {
        if (place->type == kData)
        {
            // libpng's header read ends at the image data's chunk header: it reads no further.
            const size_t start = head.bytes.size();
            head.bytes.resize(start + 8);
            if (!reader.Read(place->offset, head.bytes.data() + start, 8))
                break;
            head.dataOffset = place->DataOffset();
            return ImagingStatus::Ok;
        }
        if (place->type == kEnd || (Critical(place->type) && !Holds(kHeadTypes, place->type)))
            return ImagingStatus::Failed;
        if (!Holds(kHeadTypes, place->type))
            continue;
        // Whole, as libpng checks it; the reader's bound bounds it.
        const size_t start = head.bytes.size();
        if (place->End() - place->offset > maxBytesRead)
            return ImagingStatus::Failed;
        head.bytes.resize(start + kChunkFrameBytes + place->length);
        if (!reader.Read(place->offset, head.bytes.data() + start, kChunkFrameBytes + place->length))
            break;
    }
    return reader.Stopped() ? ImagingStatus::Stopped : ImagingStatus::Failed;
}

} // namespace imaging
