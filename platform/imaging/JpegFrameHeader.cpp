#include "platform/imaging/JpegFrameHeader.h"

#include "platform/imaging/JpegSegments.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace imaging
{

namespace
{
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
// 0xFF 0x00 is a stuffed 0xFF of data, never a marker.
constexpr uint8_t kNoMarker = 0x00;
// A strip's stream head (SOI, tables, SOF, SOS) fits the first read, and a segment's marker and
// length the read after a jump over a segment; scans read on in larger ones.
constexpr size_t kFirstReadBytes = 512;
constexpr size_t kReadBytes = 64 * 1024;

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

    // Where the next 0xFF lies from `at` on; the stream's size where none does, or where the walk
    // ended.
    uint64_t FindFill(uint64_t at)
    {
        return Find(at, [](const uint8_t* from, size_t count)
                    { return static_cast<const uint8_t*>(std::memchr(from, 0xFF, count)); });
    }

    // Where the run of 0xFF at `at` ends; the stream's size where it runs to the end, or where the
    // walk ended.
    uint64_t SkipFill(uint64_t at)
    {
        return Find(at,
                    [](const uint8_t* from, size_t count)
                    {
                        const uint8_t* found =
                            std::find_if(from, from + count, [](uint8_t b) { return b != 0xFF; });
                        return found == from + count ? nullptr : found;
                    });
    }

private:
    bool Holds(uint64_t at) const { return at >= start_ && at < start_ + held_; }

    // Searches the buffered bytes from `at` on, buffer after buffer, so that each byte of a long run
    // is read once and looked at in place.
    template <typename Search> uint64_t Find(uint64_t at, Search search)
    {
        while (Holds(at) || Fill(at))
        {
            const uint8_t* from = buffer_.data() + (at - start_);
            const uint8_t* found = search(from, static_cast<size_t>(start_ + held_ - at));
            if (found != nullptr)
                return start_ + static_cast<uint64_t>(found - buffer_.data());
            at = start_ + held_;
        }
        return bytes_;
    }

    bool Fill(uint64_t at)
    {
        if (at >= bytes_ || walk_.stopped || walk_.exhausted)
            return false;
        if (walk_.stop != nullptr && StopAsked(*walk_.stop))
        {
            walk_.stopped = true;
            return false;
        }
        const bool readingOn = reads_ > 0 && at == start_ + held_;
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(readingOn ? kReadBytes : kFirstReadBytes, bytes_ - at));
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

// The marker at `at`, past any fill or stray bytes before it, which libjpeg skips too; `at` moves
// past it. None where the stream or the walk ends first.
std::optional<uint8_t> NextMarker(StreamBuffer& stream, uint64_t& at)
{
    for (;;)
    {
        const uint64_t fill = stream.FindFill(at);
        if (fill >= stream.Size())
            return std::nullopt;
        at = stream.SkipFill(fill + 1);
        const std::optional<uint8_t> marker = stream.At(at);
        if (!marker)
            return std::nullopt;
        ++at;
        // A stray stuffed 0xFF of data.
        if (*marker != kNoMarker)
            return marker;
    }
}

// What a scan's entropy-coded data holds up to the marker that ends it: its data bytes, for
// stuffed zeros, restart markers and fill before them are no data, and that marker; kNoMarker
// where the stream or the walk ends first.
struct ScanData
{
    uint64_t bytes = 0;
    uint8_t endMarker = kNoMarker;
};

// Walks a scan's entropy-coded data from `at`; `at` is left past the marker that ends it.
ScanData WalkScanData(StreamBuffer& stream, uint64_t& at)
{
    ScanData scan;
    for (;;)
    {
        const uint64_t fill = stream.FindFill(at);
        scan.bytes += fill - at;
        if (fill >= stream.Size())
        {
            at = fill;
            return scan;
        }
        at = stream.SkipFill(fill + 1);
        const std::optional<uint8_t> byte = stream.At(at);
        if (!byte)
            return scan;
        ++at;
        if (*byte == kNoMarker)
            ++scan.bytes;
        else if (!IsRestartMarker(*byte))
        {
            scan.endMarker = *byte;
            return scan;
        }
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
    // The marker that ended a scan's data, already read.
    uint8_t afterScan = kNoMarker;
    for (uint64_t at = 2;;)
    {
        const std::optional<uint8_t> marker =
            afterScan != kNoMarker ? std::optional<uint8_t>(std::exchange(afterScan, kNoMarker))
                                   : NextMarker(stream, at);
        if (!marker)
            return header;
        if (StandsAlone(*marker))
            continue;
        if (*marker == kStartOfImage || *marker == kEndOfImage || (*marker == kStartOfScan && !header))
            return header;
        if (!stream.Read(at, pair.data(), 2) || BigEndian16(pair.data()) < 2)
            return header;
        const uint32_t length = BigEndian16(pair.data());
        if ((IsJpegFrameMarker(*marker) && !header) || *marker == kStartOfScan)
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
            const ScanData data = WalkScanData(stream, at);
            afterScan = data.endMarker;
            if (scan->startsDc && std::none_of(scan->components.begin(), scan->components.end(),
                                               [&](size_t c) { return started[c]; }))
            {
                header->dcScans.push_back({scan->components, data.bytes});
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
