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
        const JpegFrameHeader::Component component{payload[6 + 3 * i], static_cast<uint8_t>(factors >> 4),
                                                   static_cast<uint8_t>(factors & 15)};
        if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 ||
            component.vertical > 4)
            return std::nullopt;
        header.components.push_back(component);
    }
    return header;
}

// The components a scan header names, each one of the frame's; false where one is not.
bool ParseFirstScan(const std::vector<uint8_t>& payload, JpegFrameHeader& header)
{
    if (payload.empty())
        return false;
    const size_t count = payload[0];
    if (count == 0 || payload.size() < 1 + 2 * count + 3)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t id = payload[1 + 2 * i];
        const auto found = std::find_if(header.components.begin(), header.components.end(),
                                        [id](const JpegFrameHeader::Component& c) { return c.id == id; });
        if (found == header.components.end())
            return false;
        header.firstScan.push_back(static_cast<size_t>(found - header.components.begin()));
    }
    header.firstScanStart = payload[1 + 2 * count];
    return true;
}
} // namespace

uint64_t JpegFrameHeader::ComponentBlocks(const Component& component, uint32_t partWidth,
                                          uint32_t partHeight) const
{
    uint8_t maxHorizontal = 1;
    uint8_t maxVertical = 1;
    for (const Component& other : components)
    {
        maxHorizontal = std::max(maxHorizontal, other.horizontal);
        maxVertical = std::max(maxVertical, other.vertical);
    }
    auto ceilDivide = [](uint64_t a, uint64_t b) { return (a + b - 1) / b; };
    return ceilDivide(ceilDivide(uint64_t{partWidth} * component.horizontal, maxHorizontal), 8) *
           ceilDivide(ceilDivide(uint64_t{partHeight} * component.vertical, maxVertical), 8);
}

uint64_t JpegFrameHeader::BlocksCovering(uint32_t partWidth, uint32_t partHeight) const
{
    uint64_t blocks = 0;
    for (const Component& component : components)
        blocks += ComponentBlocks(component, partWidth, partHeight);
    return blocks;
}

uint64_t JpegFrameHeader::FirstScanBlocksCovering(uint32_t partWidth, uint32_t partHeight) const
{
    uint64_t blocks = 0;
    for (const size_t index : firstScan)
        blocks += ComponentBlocks(components[index], partWidth, partHeight);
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
    std::optional<JpegFrameHeader> header;
    for (uint64_t at = 2;;)
    {
        if (!read(at, pair.data(), 2) || pair[0] != 0xFF)
            return header;
        const uint8_t marker = pair[1];
        if (marker == 0xFF) // a fill byte before the marker
        {
            ++at;
            continue;
        }
        at += 2;
        if (StandsAlone(marker))
            continue;
        if (marker == kStartOfImage || marker == kEndOfImage || (marker == kStartOfScan && !header))
            return header;
        if (!read(at, pair.data(), 2) || BigEndian16(pair.data()) < 2)
            return header;
        const uint32_t length = BigEndian16(pair.data());
        if ((IsFrameMarker(marker) && !header) || marker == kStartOfScan)
        {
            std::vector<uint8_t> payload(length - 2);
            if (!read(at + 2, payload.data(), payload.size()))
                return header;
            if (marker == kStartOfScan)
            {
                header->firstScanData = at + length;
                return ParseFirstScan(payload, *header) ? header : std::nullopt;
            }
            header = ParseFrameHeader(marker, payload);
            if (!header)
                return std::nullopt;
        }
        at += length;
    }
}

} // namespace imaging
