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
// Chunks unsafe to copy by their name that describe what the edit keeps (the colour encoding, the
// samples' precision, the background, the time), which the writer keeps, rewrites or drops.
constexpr std::array<uint32_t, 9> kJudgedTypes{
    PngChunkType("gAMA"), PngChunkType("cHRM"), PngChunkType("sRGB"),
    PngChunkType("iCCP"), PngChunkType("sBIT"), PngChunkType("bKGD"),
    PngChunkType("cICP"), PngChunkType("mDCV"), PngChunkType("tIME")};
constexpr std::array<uint32_t, 8> kHeadTypes{PngChunkType("IHDR"), PngChunkType("PLTE"), PngChunkType("tRNS"),
                                             PngChunkType("gAMA"), PngChunkType("cHRM"), PngChunkType("sRGB"),
                                             PngChunkType("iCCP"), PngChunkType("pHYs")};
constexpr uint32_t kHeader = PngChunkType("IHDR");
constexpr uint32_t kPalette = PngChunkType("PLTE");
constexpr uint32_t kData = PngChunkType("IDAT");
constexpr uint32_t kEnd = PngChunkType("IEND");
constexpr uint8_t kPaletteColourType = 3;
// The format caps a chunk at 2^31 - 1 bytes.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Length and type before a chunk's data, its checksum after.
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kChunkFrameBytes = 12;
// Enough for a run of small chunks' headers in one read. After a chunk at least this long the
// next header is read alone: a fill would mostly hold data the walk seeks over.
constexpr size_t kWalkFillBytes = 16 * 1024;

uint32_t BigEndian(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

template <size_t count> bool Holds(const std::array<uint32_t, count>& types, uint32_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Critical chunks (an upper-case first letter) cannot be skipped: a decoder that does not know
// one cannot read the image.
bool Critical(uint32_t type)
{
    return (type & 0x20000000) == 0;
}

// An upper-case last letter: the chunk depends on the image data, and an editor that changed it
// must not copy the chunk unless it knows what it says.
bool SafeToCopy(uint32_t type)
{
    return (type & 0x20) != 0;
}

// A chunk: where its length field lies, its data's length and its type.
struct ChunkPlace
{
    uint64_t offset = 0;
    uint32_t length = 0;
    uint32_t type = 0;

    uint64_t DataOffset() const { return offset + kChunkHeaderBytes; }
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
        reader_.SetFillBytes(previousLength_ < kWalkFillBytes ? kWalkFillBytes : kChunkHeaderBytes);
        std::array<uint8_t, kChunkHeaderBytes> header{};
        if (!reader_.Read(next_, header.data(), header.size()))
            return std::nullopt;
        const ChunkPlace place{next_, BigEndian(header.data()), BigEndian(header.data() + 4)};
        if (place.length > kMaxChunkLength)
            return std::nullopt;
        next_ = place.End();
        previousLength_ = place.length;
        return place;
    }

private:
    PngFileReader& reader_;
    uint64_t next_ = kSignature.size();
    uint32_t previousLength_ = 0;
};

// Whether a Save carries a chunk met before the image data, or after it.
bool Carried(uint32_t type)
{
    if (Critical(type))
        return type == kHeader || type == kPalette;
    return SafeToCopy(type) || Holds(kJudgedTypes, type);
}

// The chunk's data when its checksum holds; none where it fails or the file ends.
std::optional<std::vector<uint8_t>> ReadCheckedData(PngFileReader& reader, const ChunkPlace& place,
                                                    bool& ended)
{
    std::vector<uint8_t> data(place.length);
    std::array<uint8_t, 8> typeAndChecksum{};
    if (!reader.Read(place.offset + 4, typeAndChecksum.data(), 4) ||
        !reader.Read(place.DataOffset(), data.data(), place.length) ||
        !reader.Read(place.DataOffset() + place.length, typeAndChecksum.data() + 4, 4))
    {
        ended = true;
        return std::nullopt;
    }
    uLong crc = crc32(0, typeAndChecksum.data(), 4);
    crc = crc32(crc, data.data(), place.length);
    if (crc != BigEndian(typeAndChecksum.data() + 4))
        return std::nullopt;
    return data;
}

void AppendChunk(std::vector<uint8_t>& bytes, uint32_t type, const std::vector<uint8_t>& data)
{
    const size_t start = bytes.size();
    PutBigEndian(bytes, static_cast<uint32_t>(data.size()));
    PutBigEndian(bytes, type);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const uLong crc = crc32(0, bytes.data() + start + 4, static_cast<uInt>(4 + data.size()));
    PutBigEndian(bytes, static_cast<uint32_t>(crc));
}

// Ends a head cut before its image data so that libpng reads it as a header: a palette image
// whose palette lay past the cut gets a one-entry placeholder, as its layout is all the header
// tells.
void EndCutHead(PngHead& head, bool paletteSeen)
{
    constexpr size_t kColourTypeAt = kSignature.size() + kChunkHeaderBytes + 9;
    if (!paletteSeen && head.bytes.size() > kColourTypeAt && head.bytes[kColourTypeAt] == kPaletteColourType)
        AppendChunk(head.bytes, kPalette, {0, 0, 0});
    PutBigEndian(head.bytes, 0);
    PutBigEndian(head.bytes, kData);
    head.whole = false;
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
    bool dataMet = false;
    // A file that stops without its end chunk still has what came before.
    while (const std::optional<ChunkPlace> place = walk.Next())
    {
        if (place->type == kEnd)
            break;
        if (place->type == kData)
        {
            if (!dataMet)
                chunks.push_back({kData, {}});
            dataMet = true;
            continue;
        }
        if (!Carried(place->type) || (place->type == kHeader && !chunks.empty()))
            continue;
        total += place->length;
        if (total > maxBytes)
        {
            chunks.clear();
            return ImagingStatus::MetadataNotKept;
        }
        bool ended = false;
        std::optional<std::vector<uint8_t>> data = ReadCheckedData(reader, *place, ended);
        if (ended)
            break;
        if (data)
            chunks.push_back({place->type, std::move(*data)});
    }
    return ImagingStatus::Ok;
}

bool PngChunkHoldsProfile(const std::vector<uint8_t>& iccp, const std::vector<uint8_t>& profile)
{
    // A name of 1 to 79 bytes, its terminating zero, the compression method, the deflated profile.
    const auto nameEnd = std::find(iccp.begin(), iccp.end(), uint8_t{0});
    if (nameEnd == iccp.end() || iccp.end() - nameEnd < 2 || *(nameEnd + 1) != 0)
        return false;
    const auto stream = nameEnd + 2;
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return false;
    // One byte more than the profile tells a longer one apart.
    std::vector<uint8_t> inflated(profile.size() + 1);
    inflater.next_in = const_cast<Bytef*>(&*stream);
    inflater.avail_in = static_cast<uInt>(iccp.end() - stream);
    inflater.next_out = inflated.data();
    inflater.avail_out = static_cast<uInt>(inflated.size());
    const int result = inflate(&inflater, Z_FINISH);
    const size_t produced = inflated.size() - inflater.avail_out;
    inflateEnd(&inflater);
    return result == Z_STREAM_END && produced == profile.size() &&
           std::equal(profile.begin(), profile.end(), inflated.begin());
}

ImagingStatus ReadPngHead(int descriptor, const PngHeadBounds& bounds, const StopQuery& stop, PngHead& head)
{
    head = {};
    PngFileReader reader(descriptor, kWalkFillBytes, bounds.maxBytesRead, &stop);
    ChunkWalk walk(reader);
    if (!walk.ReadSignature())
        return reader.Stopped() ? ImagingStatus::Stopped : ImagingStatus::Failed;
    head.bytes.assign(kSignature.begin(), kSignature.end());
    uint64_t chunks = 0;
    bool headerSeen = false;
    bool paletteSeen = false;
    // Cut only once the header is read: without it nothing describes the image.
    const auto cut = [&]
    {
        if (!headerSeen)
            return ImagingStatus::Failed;
        EndCutHead(head, paletteSeen);
        return ImagingStatus::Ok;
    };
    while (true)
    {
        if (++chunks > bounds.maxChunks)
            return cut();
        const std::optional<ChunkPlace> place = walk.Next();
        if (!place)
            break;
        if (place->type == kData)
        {
            // libpng's header read ends at the image data's chunk header: it reads no further.
            const size_t start = head.bytes.size();
            head.bytes.resize(start + kChunkHeaderBytes);
            if (!reader.Read(place->offset, head.bytes.data() + start, kChunkHeaderBytes))
            {
                head.bytes.resize(start);
                break;
            }
            head.dataOffset = place->DataOffset();
            return ImagingStatus::Ok;
        }
        if (place->type == kEnd || (Critical(place->type) && !Holds(kHeadTypes, place->type)))
            return ImagingStatus::Failed;
        if (!Holds(kHeadTypes, place->type))
            continue;
        // Whole, as libpng checks it. An ancillary chunk past the bound is left out, as libpng
        // leaves out one larger than it may hold: the image reads without it.
        const size_t start = head.bytes.size();
        if (start + kChunkFrameBytes + place->length > bounds.maxKeptBytes)
        {
            if (Critical(place->type))
                return ImagingStatus::Failed;
            continue;
        }
        head.bytes.resize(start + kChunkFrameBytes + place->length);
        if (!reader.Read(place->offset, head.bytes.data() + start, kChunkFrameBytes + place->length))
        {
            head.bytes.resize(start);
            break;
        }
        headerSeen = headerSeen || place->type == kHeader;
        paletteSeen = paletteSeen || place->type == kPalette;
    }
    if (reader.Stopped())
        return ImagingStatus::Stopped;
    return reader.Exhausted() ? cut() : ImagingStatus::Failed;
}

} // namespace imaging
