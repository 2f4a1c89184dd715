#include "platform/imaging/JpegFrameHeader.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace imaging
{

namespace
{
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

// SOF0 to SOF15 but for the Huffman table, arithmetic conditioning and reserved markers.
bool IsFrameMarker(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

uint32_t BigEndian16(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 8 | bytes[1];
}

std::optional<JpegFrameHeader> ParseFrameHeader(uint8_t marker, const std::vector<uint8_t>& payload)
{
    if (payload.size() < 6)
        return std::nullopt;
    JpegFrameHeader header;
    header.marker = marker;
    header.height = BigEndian16(&payload[1]);
    header.width = BigEndian16(&payload[3]);
    const size_t count = payload[5];
    if (count == 0 || payload.size() < 6 + 3 * count)
        return std::nullopt;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t factors = payload[6 + 3 * i + 1];
        const JpegFrameHeader::Sampling sampling{static_cast<uint8_t>(factors >> 4),
                                                 static_cast<uint8_t>(factors & 15)};
        if (sampling.horizontal < 1 || sampling.horizontal > 4 || sampling.vertical < 1 ||
            sampling.vertical > 4)
            return std::nullopt;
        header.components.push_back(sampling);
    }
    return header;
}
} // namespace

uint64_t JpegFrameHeader::BlocksCovering(uint32_t partWidth, uint32_t partHeight) const
{
    uint8_t maxHorizontal = 1;
    uint8_t maxVertical = 1;
    for (const Sampling& sampling : components)
    {
        maxHorizontal = std::max(maxHorizontal, sampling.horizontal);
        maxVertical = std::max(maxVertical, sampling.vertical);
    }
    auto ceilDivide = [](uint64_t a, uint64_t b) { return (a + b - 1) / b; };
    uint64_t blocks = 0;
    for (const Sampling& sampling : components)
        blocks += ceilDivide(ceilDivide(uint64_t{partWidth} * sampling.horizontal, maxHorizontal), 8) *
                  ceilDivide(ceilDivide(uint64_t{partHeight} * sampling.vertical, maxVertical), 8);
    return blocks;
}

std::optional<JpegFrameHeader> ReadJpegFrameHeader(int descriptor, uint64_t offset, uint64_t bytes)
{
    auto read = [&](uint64_t at, uint8_t* into, size_t count)
    {
        return at + count <= bytes &&
               pread(descriptor, into, count, static_cast<off_t>(offset + at)) == static_cast<ssize_t>(count);
    };
    std::array<uint8_t, 2> pair{};
    if (!read(0, pair.data(), 2) || pair[0] != 0xFF || pair[1] != kStartOfImage)
        return std::nullopt;
    for (uint64_t at = 2;;)
    {
        if (!read(at, pair.data(), 2) || pair[0] != 0xFF)
            return std::nullopt;
        const uint8_t marker = pair[1];
        if (marker == 0xFF) // a fill byte before the marker
        {
            ++at;
            continue;
        }
        at += 2;
        if (StandsAlone(marker))
            continue;
        if (marker == kStartOfImage || marker == kEndOfImage || marker == kStartOfScan)
            return std::nullopt;
        if (!read(at, pair.data(), 2) || BigEndian16(pair.data()) < 2)
            return std::nullopt;
        const uint32_t length = BigEndian16(pair.data());
        if (IsFrameMarker(marker))
        {
            std::vector<uint8_t> payload(length - 2);
            if (!read(at + 2, payload.data(), payload.size()))
                return std::nullopt;
            return ParseFrameHeader(marker, payload);
        }
        at += length;
    }
}

} // namespace imaging
