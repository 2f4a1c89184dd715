// The frame and first scan headers of a JPEG stream inside a larger file are found by their
// markers alone.

#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using Bytes = std::vector<uint8_t>;

const Bytes kStart{0xFF, 0xD8};
const Bytes kComment{0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
const Bytes kFrame{0xFF, 0xC2, 0x00, 0x11, 8, 0x01, 0xA4, 0x10, 0x68, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
const Bytes kScan{0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

std::optional<JpegFrameHeader> ReadAfterOtherBytes(const Bytes& stream)
{
    testing::ScratchFolder folder;
    const std::string path = folder.File("stream");
    const Bytes before(37, 0xFF);
    testing::WriteBytes(path, Join({before, stream, Bytes(5, 0xD8)}));
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::optional<JpegFrameHeader> header = ReadJpegFrameHeader(descriptor, before.size(), stream.size());
    close(descriptor);
    return header;
}

TEST(JpegFrameHeader, IsFoundPastOtherSegmentsAndFillBytesAndNowhereElse)
{
    const struct
    {
        const char* name;
        Bytes stream;
        bool found;
    } cases[] = {
        {"after a comment", Join({kStart, kComment, kFrame, kScan}), true},
        {"after fill bytes", Join({kStart, {0xFF, 0xFF}, kFrame, kScan}), true},
        {"scan first", Join({kStart, kScan, kFrame}), false},
        {"not a JPEG stream", Join({kComment, kFrame, kScan}), false},
        {"cut inside the frame header", Join({kStart, kComment, Bytes(kFrame.begin(), kFrame.end() - 1)}),
         false},
        {"sampling factor of zero",
         Join({kStart, {0xFF, 0xC0, 0x00, 0x0B, 8, 0x01, 0xA4, 0x10, 0x68, 1, 1, 0x02, 0}, kScan}), false},
    };
    for (const auto& stream : cases)
    {
        SCOPED_TRACE(stream.name);
        const std::optional<JpegFrameHeader> header = ReadAfterOtherBytes(stream.stream);
        ASSERT_EQ(header.has_value(), stream.found);
        if (!header)
            continue;
        EXPECT_EQ(header->marker, 0xC2);
        EXPECT_FALSE(header->SequentialHuffman());
        EXPECT_EQ(header->width, 4200u);
        EXPECT_EQ(header->height, 420u);
        // Luma of 4200 × 420, chroma of 2100 × 210.
        EXPECT_EQ(header->BlocksCovering(4200, 420), 525u * 53 + 2 * 263 * 27);
    }
}

// The first scan tells which components a progressive stream's bound may count, and from where.
TEST(JpegFrameHeader, TheFirstScanNamesItsComponentsAndWhereItsDataStarts)
{
    const Bytes acScan{0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 1, 63, 0};
    const Bytes chromaScan{0xFF, 0xDA, 0x00, 0x0A, 2, 2, 0x00, 3, 0x00, 0, 0, 0};
    const Bytes strangerScan{0xFF, 0xDA, 0x00, 0x08, 1, 9, 0x00, 0, 63, 0};
    const struct
    {
        const char* name;
        Bytes stream;
        bool found;
        bool startsWithDc;
        uint64_t blocks;
    } cases[] = {
        {"DC of luma", Join({kStart, kFrame, kComment, kScan}), true, true, 525 * 53},
        {"DC of both chroma components", Join({kStart, kFrame, chromaScan}), true, true, 2 * 263 * 27},
        {"AC first", Join({kStart, kFrame, acScan}), true, false, 525 * 53},
        {"no scan", Join({kStart, kFrame}), true, false, 0},
        {"a component the frame lacks", Join({kStart, kFrame, strangerScan}), false, false, 0},
    };
    for (const auto& stream : cases)
    {
        SCOPED_TRACE(stream.name);
        const std::optional<JpegFrameHeader> header = ReadAfterOtherBytes(stream.stream);
        ASSERT_EQ(header.has_value(), stream.found);
        if (!header)
            continue;
        EXPECT_EQ(header->StartsWithDc(), stream.startsWithDc);
        EXPECT_EQ(header->FirstScanBlocksCovering(4200, 420), stream.blocks);
        if (!header->firstScan.empty())
        {
            EXPECT_EQ(header->firstScanData, stream.stream.size());
        }
    }
}

} // namespace
} // namespace imaging
