#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging
{

// What a JPEG stream's frame header declares: its coding (the SOFn marker), its size, and the
// sampling factors of each component.
struct JpegFrameHeader
{
    struct Sampling
    {
        uint8_t horizontal = 1;
        uint8_t vertical = 1;
    };
    uint8_t marker = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Sampling> components;

    // Sequential Huffman coding spends at least a bit, a DC code, on each block.
    bool SequentialHuffman() const { return marker == 0xC0 || marker == 0xC1; }
    // The 8 × 8 blocks the scans code for a width × height part of the frame, every component
    // counted at its own resolution.
    uint64_t BlocksCovering(uint32_t partWidth, uint32_t partHeight) const;
};

// Reads the markers of the JPEG stream of `bytes` bytes at `offset` of a file up to its frame
// header, without decoding; none where a scan or the end comes first or a marker is malformed.
std::optional<JpegFrameHeader> ReadJpegFrameHeader(int descriptor, uint64_t offset, uint64_t bytes);

} // namespace imaging
