#include "platform/imaging/JpegFrameHeader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace imaging
{

namespace
{
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
// Fill and stray bytes where a marker belongs: writers pad with a few at most, and libjpeg skips
// them one by one, so a longer run is damage, not padding.
constexpr uint32_t kMaxStrayBytes = 32;
// A strip's stream head (SOI, tables, SOF, SOS) fits the first read; scans read on in larger ones.
constexpr size_t kFirstReadBytes = 512;
constexpr size_t kReadBytes = 64 * 1024;

// SOF0 to SOF15 but for the Huffman table, arithmetic conditioning and reserved markers.
bool IsFrameMarker(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsRestartMarker(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(uint8_t marker)
{
    return marker == 0x01 || IsRestartMarker(marker);
}

uint32_t BigEndian16(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 8 | bytes[1];
}

// The stream's bytes, read through a buffer: each read of the file asks the walk's stop and counts
// against its bytes.
class StreamBuffer
{
public:
    StreamBuffer(int descriptor, uint64_t offset, uint64_t bytes, JpegWalk& walk)
        : descriptor_(descriptor), offset_(offset), bytes_(bytes), walk_(walk)
    {
    }

    uint64_t Size() const { return bytes_; }

    // The byte at `at` of the stream; none past its end, or where the walk ended.
    std::optional<uint8_t> At(uint64_t at)
    {
        if (!Holds(at) && !Fill(at))
            return std::nullopt;
        return buffer_[at - start_];
    }

    bool Read(uint64_t at, uint8_t* into, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const std::optional<uint8_t> byte = At(at + i);
            if (!byte)
                return false;
            into[i] = *byte;
        }
        return true;
    }

    // Where the next 0xFF lies from `at` on; the stream's size where none does.
    uint64_t FindFill(uint64_t at)
    {
        while (Holds(at) || Fill(at))
        {
            const uint8_t* from = buffer_.data() + (at - start_);
            const auto* found = static_cast<const uint8_t*>(std::memchr(from, 0xFF, start_ + held_ - at));
            if (found != nullptr)
                return start_ + static_cast<uint64_t>(found - buffer_.data());
            at = start_ + held_;
        }
        return bytes_;
    }

private:
    bool Holds(uint64_t at) const { return at >= start_ && at < start_ + held_; }

    bool Fill(uint64_t at)
    {
        if (at >= bytes_ || walk_.stopped || walk_.exhausted)
            return false;
        if (walk_.stop != nullptr && StopAsked(*walk_.stop))
        {
            walk_.stopped = true;
            return false;
        }
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(reads_ == 0 ? kFirstReadBytes : kReadBytes, bytes_ - at));
        walk_.bytesRead += std::max<uint64_t>(wanted, JpegWalk::kLeastReadBytes);
        if (walk_.bytesRead > walk_.maxBytesRead)
        {
            walk_.exhausted = true;
            return false;
        }
        buffer_.resize(std::max(buffer_.size(), wanted));
        const ssize_t read = pread(descriptor_, buffer_.data(), wanted, static_cast<off_t>(offset_ + at));
        ++reads_;
        if (read <= 0)
            return false;
        start_ = at;
        held_ = static_cast<uint64_t>(read);
        return true;
    }

    int descriptor_;
    uint64_t offset_;
    uint64_t bytes_;
    JpegWalk& walk_;
    std::vector<uint8_t> buffer_;
    uint64_t start_ = 0;
    uint64_t held_ = 0;
    uint32_t reads_ = 0;
};

// The marker at `at`, past a few stray or fill bytes before it; `at` moves past it. None where
// the stream ends or more stray bytes than a writer leaves stand in the way.
std::optional<uint8_t> NextMarker(StreamBuffer& stream, uint64_t& at)
{
    for (uint32_t stray = 0; stray <= kMaxStrayBytes; ++stray, ++at)
    {
        const std::optional<uint8_t> byte = stream.At(at);
        if (!byte)
            return std::nullopt;
        if (*byte != 0xFF)
            continue;
        const std::optional<uint8_t> marker = stream.At(at + 1);
        if (!marker)
            return std::nullopt;
        if (*marker != 0xFF && *marker != 0x00)
        {
            at += 2;
            return marker;
        }
    }
    return std::nullopt;
}

// Walks a scan's entropy-coded data from `at` to the marker that ends it, counting its data bytes;
// `at` is left at that marker. None where fill runs on before it, or where the walk ended.
std::optional<uint64_t> ScanDataBytes(StreamBuffer& stream, uint64_t& at)
{
    uint64_t data = 0;
    for (;;)
    {
        const uint64_t fill = stream.FindFill(at);
        data += fill - at;
        if (fill >= stream.Size())
        {
            at = fill;
            return data;
        }
        uint64_t next = fill + 1;
        std::optional<uint8_t> byte = stream.At(next);
        for (uint32_t run = 0; byte == 0xFF; ++run)
        {
            if (run == kMaxStrayBytes)
                return std::nullopt;
            byte = stream.At(++next);
        }
        if (!byte)
        {
            at = stream.Size();
            return data;
        }
        if (*byte == 0x00) // a stuffed 0xFF of data
            ++data;
        else if (!IsRestartMarker(*byte))
        {
            at = next - 1;
            return data;
        }
        at = next + 1;
    }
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

struct ScanHeader
{
    std::vector<size_t> components;
    bool startsDc = false; // the first pass over DC coefficients
};

// The components a scan header names, each one of the frame's; none where one is not.
std::optional<ScanHeader> ParseScanHeader(const std::vector<uint8_t>& payload, const JpegFrameHeader& frame)
{
    if (payload.empty())
        return std::nullopt;
    const size_t count = payload[0];
    if (count == 0 || payload.size() < 1 + 2 * count + 3)
        return std::nullopt;
    ScanHeader scan;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t id = payload[1 + 2 * i];
        const auto found = std::find_if(frame.components.begin(), frame.components.end(),
                                        [id](const JpegFrameHeader::Component& c) { return c.id == id; });
        if (found == frame.components.end())
            return std::nullopt;
        scan.components.push_back(static_cast<size_t>(found - frame.components.begin()));
    }
    const uint8_t spectralStart = payload[1 + 2 * count];
    const uint8_t approximationHigh = payload[1 + 2 * count + 2] >> 4;
    scan.startsDc = spectralStart == 0 && approximationHigh == 0;
    return scan;
}

std::optional<JpegFrameHeader> Walk(StreamBuffer& stream, JpegWalk::Depth depth)
{
    std::array<uint8_t, 2> pair{};
    if (!stream.Read(0, pair.data(), 2) || pair[0] != 0xFF || pair[1] != kStartOfImage)
        return std::nullopt;
    std::optional<JpegFrameHeader> header;
    std::vector<bool> started;
    bool firstScan = true;
    for (uint64_t at = 2;;)
    {
        const std::optional<uint8_t> marker = NextMarker(stream, at);
        if (!marker)
            return header;
        if (StandsAlone(*marker))
            continue;
        if (*marker == kStartOfImage || *marker == kEndOfImage || (*marker == kStartOfScan && !header))
            return header;
        if (!stream.Read(at, pair.data(), 2) || BigEndian16(pair.data()) < 2)
            return header;
        const uint32_t length = BigEndian16(pair.data());
        if ((IsFrameMarker(*marker) && !header) || *marker == kStartOfScan)
        {
            std::vector<uint8_t> payload(length - 2);
            if (!stream.Read(at + 2, payload.data(), payload.size()))
                return header;
            at += length;
            if (*marker != kStartOfScan)
            {
                header = ParseFrameHeader(*marker, payload);
                if (!header)
                    return std::nullopt;
                started.assign(header->components.size(), false);
                continue;
            }
            const std::optional<ScanHeader> scan = ParseScanHeader(payload, *header);
            if (!scan)
                return std::nullopt;
            if (firstScan)
                header->firstScanCodesAll = scan->components.size() == header->components.size();
            firstScan = false;
            // Only Huffman coding's scans bound its data.
            if (depth == JpegWalk::Depth::FrameHeader ||
                !(header->SequentialHuffman() || header->ProgressiveHuffman()))
                return header;
            const std::optional<uint64_t> data = ScanDataBytes(stream, at);
            if (!data)
                return header;
            if (scan->startsDc && std::none_of(scan->components.begin(), scan->components.end(),
                                               [&](size_t c) { return started[c]; }))
            {
                header->dcScans.push_back({scan->components, *data});
                for (const size_t c : scan->components)
                    started[c] = true;
            }
            if (std::all_of(started.begin(), started.end(), [](bool s) { return s; }))
                return header;
            continue;
        }
        at += length;
    }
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

std::optional<uint64_t> JpegFrameHeader::FewestDcScanBytes(uint32_t partWidth, uint32_t partHeight) const
{
    size_t covered = 0;
    uint64_t fewest = 0;
    for (const DcScan& scan : dcScans)
    {
        uint64_t blocks = 0;
        for (const size_t index : scan.components)
            blocks += ComponentBlocks(components[index], partWidth, partHeight);
        if (scan.dataBytes < (blocks + 7) / 8)
            return std::nullopt;
        fewest += (blocks + 7) / 8;
        covered += scan.components.size();
    }
    if (covered != components.size())
        return std::nullopt;
    return fewest;
}

uint64_t JpegFrameHeader::CoefficientBytes() const
{
    if (!Progressive() && firstScanCodesAll)
        return 0;
    uint64_t bytes = 0;
    auto roundUp = [](uint64_t a, uint64_t b) { return (a + b - 1) / b * b; };
    for (const Component& component : components)
    {
        // The blocks of the component over the whole frame, rounded up to its factors as libjpeg's
        // coefficient array is.
        const uint64_t across = ComponentBlocks(component, width, 8);
        const uint64_t down = ComponentBlocks(component, 8, height);
        bytes += roundUp(across, component.horizontal) * roundUp(down, component.vertical) * 64 * 2;
    }
    return bytes;
}

std::optional<JpegFrameHeader> ReadJpegFrameHeader(int descriptor, uint64_t offset, uint64_t bytes,
                                                   JpegWalk& walk)
{
    StreamBuffer stream(descriptor, offset, bytes, walk);
    std::optional<JpegFrameHeader> header = Walk(stream, walk.depth);
    if (walk.stopped || walk.exhausted)
        return std::nullopt;
    return header;
}

} // namespace imaging
