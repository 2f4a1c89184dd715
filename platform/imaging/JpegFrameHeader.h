#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging
{

// What a JPEG stream's frame header declares: its coding (the SOFn marker), its size, and the
// identifier and sampling factors of each component; and which components its first scan codes.
struct JpegFrameHeader
{
    struct Component
    {
        uint8_t id = 0;
        uint8_t horizontal = 1;
        uint8_t vertical = 1;
    };
    uint8_t marker = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Component> components;
    // Indices into `components` of those the first scan codes, and the first coefficient of its
    // spectral selection (0 where it starts with DC); empty where the stream has no scan.
    std::vector<size_t> firstScan;
    uint8_t firstScanStart = 0;
    // Where the first scan's coded data starts, in bytes from the stream's start.
    uint64_t firstScanData = 0;

    // Sequential Huffman coding spends at least a bit, a DC code, on each block.
    bool SequentialHuffman() const { return marker == 0xC0 || marker == 0xC1; }
    // Progressive Huffman coding does so in a first scan of DC coefficients, for its components.
    bool ProgressiveHuffman() const { return marker == 0xC2; }
    bool StartsWithDc() const { return !firstScan.empty() && firstScanStart == 0; }
    // Arithmetic coding, sequential or progressive, has no such floor.
    bool Arithmetic() const { return marker == 0xC9 || marker == 0xCA; }
    // The 8 × 8 blocks the scans code for a width × height part of the frame, every component
    // counted at its own resolution.
    uint64_t BlocksCovering(uint32_t partWidth, uint32_t partHeight) const;
    // As BlocksCovering, for the components of the first scan alone.
    uint64_t FirstScanBlocksCovering(uint32_t partWidth, uint32_t partHeight) const;

private:
    uint64_t ComponentBlocks(const Component& component, uint32_t partWidth, uint32_t partHeight) const;
};

// Reads the markers of the JPEG stream of `bytes` bytes at `offset` of a file up to its first
// scan header, without decoding; none where a scan or the end comes before the frame header or a
// marker is malformed. A stream that ends between the two has no first scan.
std::optional<JpegFrameHeader> ReadJpegFrameHeader(int descriptor, uint64_t offset, uint64_t bytes);

} // namespace imaging
