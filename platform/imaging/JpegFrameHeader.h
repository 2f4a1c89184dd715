#pragma once

#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace imaging
{

// What a JPEG stream's frame header declares: its coding (the SOFn marker), its size, and the
// identifier and sampling factors of each component; and, where a walk went through its scans,
// the first scan of DC coefficients that codes each component.
struct JpegFrameHeader
{
    struct Component
    {
        uint8_t id = 0;
        uint8_t horizontal = 1;
        uint8_t vertical = 1;
    };
    // A scan that starts a component's DC coefficients, and the entropy-coded bytes it holds up to
    // its end marker: stuffed zeros and restart markers are no data.
    struct DcScan
    {
        std::vector<size_t> components; // indices into `components`
        uint64_t dataBytes = 0;
    };
    uint8_t marker = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Component> components;
    // Whether the first scan codes every component: where not, libjpeg keeps the whole image's
    // coefficients, as for a progressive frame.
    bool firstScanCodesAll = false;
    std::vector<DcScan> dcScans;

    // Sequential Huffman coding spends at least a bit, a DC code, on each block.
    bool SequentialHuffman() const { return marker == 0xC0 || marker == 0xC1; }
    // Progressive Huffman coding does so in its scans of DC coefficients.
    bool ProgressiveHuffman() const { return marker == 0xC2; }
    bool Progressive() const { return marker == 0xC2 || marker == 0xCA; }
    // Arithmetic coding, sequential or progressive, has no such floor.
    bool Arithmetic() const { return marker == 0xC9 || marker == 0xCA; }
    // The 8 × 8 blocks the scans code for a width × height part of the frame, every component
    // counted at its own resolution.
    uint64_t BlocksCovering(uint32_t partWidth, uint32_t partHeight) const;
    // The fewest bytes the DC scans' own data may hold to code, at a bit a block, every component's
    // blocks of a width × height part of a Huffman-coded frame; none where a scan holds fewer, or
    // where no scan starts a component: libjpeg would fill it with grey.
    std::optional<uint64_t> FewestDcScanBytes(uint32_t partWidth, uint32_t partHeight) const;
    // The bytes libjpeg holds for a frame whose scans it must gather first (progressive, or a first
    // scan that leaves components out): 64 coefficients of 2 bytes for each block of the whole
    // frame, rounded up to whole MCUs. None for a frame decoded as it is read.
    uint64_t CoefficientBytes() const;

private:
    uint64_t ComponentBlocks(const Component& component, uint32_t partWidth, uint32_t partHeight) const;
};

// How far a walk goes, what it may read, and what it read.
struct JpegWalk
{
    enum class Depth
    {
        FrameHeader, // up to the first scan header
        DcScans,     // through the scans, until every component's DC coefficients have started
    };
    Depth depth = Depth::FrameHeader;
    // Asked at each read of the file: true ends the walk as `stopped`.
    const StopQuery* stop = nullptr;
    // Bytes the walk may read, counted with those of earlier walks given the same JpegWalk; past
    // them it ends as `exhausted`. Each read counts at least kLeastReadBytes.
    uint64_t maxBytesRead = std::numeric_limits<uint64_t>::max();
    uint64_t bytesRead = 0;
    bool stopped = false;
    bool exhausted = false;

    static constexpr uint64_t kLeastReadBytes = 256;
};

// Reads the markers of the JPEG stream of `bytes` bytes at `offset` of a file through a buffer,
// without decoding, to the depth `walk` asks; none where a scan or the end comes before the frame
// header, where a marker is malformed, or where the walk is stopped or exhausted. Fill and stray
// bytes before a marker are skipped, however many, as libjpeg skips them: each byte of the walk is
// read once, so its bytes bound its cost. A walk that ends early keeps the frame header and the
// scans it found.
std::optional<JpegFrameHeader> ReadJpegFrameHeader(int descriptor, uint64_t offset, uint64_t bytes,
                                                   JpegWalk& walk);

} // namespace imaging
