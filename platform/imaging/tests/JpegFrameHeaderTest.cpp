// The frame header and scans of a JPEG stream inside a larger file are found by their markers
// alone, through a buffer, reading each byte once at most.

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

// Standard JPEG markers: start of image (FF D8) and end of image (FF D9). In the comment segment
// that follows, the length 0x0004 counts its own two bytes plus "hi".
const Bytes kStart{0xFF, 0xD8};
const Bytes kEnd{0xFF, 0xD9};
const Bytes kComment{0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
// Progressive, 4200 × 420: luma sampled 2 × 2, two chroma components at half its size.
const Bytes kFrame{0xFF, 0xC2, 0x00, 0x11, 8, 0x01, 0xA4, 0x10, 0x68, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
// Start of scan for component 1 alone, spectral selection 0 to 63. Starting at 0 means it carries
// DC coefficients, so the tests count it as luma's first DC scan.
const Bytes kScan{0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0};
// DC-only scan (spectral 0 to 0) of both chroma components, ids 2 and 3. Its length 0x0A covers
// two more bytes per extra component than kScan's 0x08.
const Bytes kChromaScan{0xFF, 0xDA, 0x00, 0x0A, 2, 2, 0x00, 3, 0x00, 0, 0, 0};
// Spectral selection starts at 1, so this scan sends AC coefficients only and starts no
// component's DC.
const Bytes kAcScan{0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 1, 63, 0};

// Concatenates the parts in the order given.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Puts the stream at offset 37, after 37 fill-like 0xFF bytes and before five 0xD8 bytes. Every
// result therefore depends on the reader keeping to the offset and length passed, never to the
// file's own ends.
std::optional<JpegFrameHeader> ReadAfterOtherBytes(const Bytes& stream, JpegWalk& walk)
{
    testing::ScratchFolder folder;
    const std::string path = folder.File("stream");
    const Bytes before(37, 0xFF);
    testing::WriteBytes(path, Join({before, stream, Bytes(5, 0xD8)}));
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::optional<JpegFrameHeader> header =
        ReadJpegFrameHeader(descriptor, before.size(), stream.size(), walk);
    close(descriptor);
    return header;
}

// Builds a fresh walk with only its depth set. Tests that inspect bytesRead, or set a bound or a
// stop, pass their own walk to the overload above.
std::optional<JpegFrameHeader> ReadAfterOtherBytes(const Bytes& stream,
                                                   JpegWalk::Depth depth = JpegWalk::Depth::FrameHeader)
{
    JpegWalk walk{.depth = depth};
    return ReadAfterOtherBytes(stream, walk);
}

TEST(JpegFrameHeader, IsFoundPastOtherSegmentsAndAnyFillOrStrayBytesAndNowhereElse)
{
    // A found stream always holds kFrame, so the checks below apply to each found case. The last
    // case's frame has one component whose sampling byte 0x02 gives a horizontal factor of 0.
    const struct
    {
        const char* name;
        Bytes stream;
        bool found;
    } cases[] = {
        {"after a comment", Join({kStart, kComment, kFrame, kScan}), true},
        {"after fill bytes", Join({kStart, {0xFF, 0xFF}, kFrame, kScan}), true},
        {"after a few stray bytes", Join({kStart, {0x12, 0x00, 0x34}, kFrame, kScan}), true},
        {"after 40 fill bytes", Join({kStart, Bytes(40, 0xFF), kFrame, kScan}), true},
        {"after 40 stray bytes", Join({kStart, Bytes(40, 0x12), kFrame, kScan}), true},
        {"after stray bytes ending in a stuffed zero", Join({kStart, {0x12, 0xFF, 0x00}, kFrame, kScan}),
         true},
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
        // ASSERT rather than EXPECT, so the dereferences below run only for cases expected to be
        // found.
        ASSERT_EQ(header.has_value(), stream.found);
        if (!header)
            continue;
        EXPECT_EQ(header->marker, 0xC2);
        EXPECT_FALSE(header->SequentialHuffman());
        // Width 0x1068 = 4200 and height 0x01A4 = 420 come from the frame header. The block count
        // below rounds each plane up to whole 8 × 8 blocks: 4200/8 = 525 and 420/8 = 52.5 → 53 for
        // luma; 2100/8 = 262.5 → 263 and 210/8 = 26.25 → 27 for each chroma plane.
        EXPECT_EQ(header->width, 4200u);
        EXPECT_EQ(header->height, 420u);
        // Luma of 4200 × 420, chroma of 2100 × 210.
        EXPECT_EQ(header->BlocksCovering(4200, 420), 525u * 53 + 2 * 263 * 27);
    }
}

// A Huffman-coded frame is bounded by the first scan of DC coefficients of each component, by
// that scan's own data alone: no restart marker, stuffed zero, later scan or padding after the end
// counts, and a component no scan starts leaves the frame unbounded.
TEST(JpegFrameHeader, EachComponentsFirstDcScanCountsItsOwnDataAlone)
{
    // Ten bytes of which seven are data: a restart marker and a stuffed zero are not.
    const Bytes lumaData{1, 2, 0xFF, 0x00, 3, 0xFF, 0xD0, 4, 5, 6};
    // Three data bytes for the chroma DC scan, so the expected counts in each case read luma's
    // count, then 3.
    const Bytes chromaData{7, 7, 7};
    // Zero bytes after the end marker. They must not be counted into any scan's data.
    const Bytes padding(1000, 0);
    const struct
    {
        const char* name;
        Bytes stream;
        // In "fill before a restart marker", luma's data is just 1, 2 and 3. The fill runs and the
        // FF D0 pair are not counted.
        std::vector<uint64_t> dataBytes; // of each DC scan found
        // The expected 2 + 1 matches one bit per block: 16 luma blocks fit in 2 bytes, and the 2 ×
        // 4 chroma blocks in 1. Where a component has no DC scan, the result is nullopt.
        std::optional<uint64_t> fewest;  // for 64 × 16
    } cases[] = {
        {"every component started",
         Join({kStart, kFrame, kScan, lumaData, kComment, kChromaScan, chromaData, kEnd, padding}),
         {7, 3},
         2 + 1},
        {"an AC scan between",
         Join({kStart, kFrame, kScan, lumaData, kAcScan, Bytes(500, 9), kChromaScan, chromaData, kEnd}),
         {7, 3},
         3},
        {"chroma never started", Join({kStart, kFrame, kScan, lumaData, kEnd, padding}), {7}, std::nullopt},
        {"AC first", Join({kStart, kFrame, kAcScan, Bytes(500, 9), kEnd}), {}, std::nullopt},
        {"fill before a restart marker and the scans' ends",
         Join({kStart,
               kFrame,
               kScan,
               {1, 2},
               Bytes(40, 0xFF),
               {0xFF, 0xD0, 3},
               Bytes(40, 0xFF),
               kComment,
               kChromaScan,
               chromaData,
               Bytes(40, 0xFF),
               kEnd}),
         {3, 3},
         3},
        {"cut inside the first scan", Join({kStart, kFrame, kScan, lumaData}), {7}, std::nullopt},
    };
    for (const auto& stream : cases)
    {
        SCOPED_TRACE(stream.name);
        const std::optional<JpegFrameHeader> header =
            ReadAfterOtherBytes(stream.stream, JpegWalk::Depth::DcScans);
        // Even the stream cut inside its first scan yields a header, because the frame header
        // itself is whole.
        ASSERT_TRUE(header.has_value());
        std::vector<uint64_t> dataBytes;
        for (const JpegFrameHeader::DcScan& scan : header->dcScans)
            dataBytes.push_back(scan.dataBytes);
        EXPECT_EQ(dataBytes, stream.dataBytes);
        // Luma of 64 × 16 is 8 × 2 blocks, each chroma component 4 × 1.
        EXPECT_EQ(header->FewestDcScanBytes(64, 16), stream.fewest);
        // Luma alone at 4200 × 420 is 526 × 54 blocks, far beyond the few bits any of these scans
        // holds.
        EXPECT_EQ(header->FewestDcScanBytes(4200, 420), std::nullopt) << "far more blocks than bits";
    }
}

// libjpeg gathers a progressive frame's coefficients, or those of a frame whose first scan leaves
// components out, for the whole frame, in MCUs.
TEST(JpegFrameHeader, CoefficientsAreHeldForFramesOfSeveralScans)
{
    // Marker C9 is sequential with arithmetic coding. Its size and sampling are those of kFrame.
    const Bytes sequential{0xFF, 0xC9, 0x00, 0x11, 8,    0x01, 0xA4, 0x10, 0x68, 3,
                           1,    0x22, 0,    2,    0x11, 1,    3,    0x11, 1};
    // One scan over all three components with spectral 0 to 63, so a sequential frame is decoded
    // in this single pass.
    const Bytes everyComponent{0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    // The frame is counted in 16 × 16 MCUs: 4200/16 → 263 and 420/16 → 27. That gives luma 526 ×
    // 54 blocks and each chroma 263 × 27, with 64 coefficients of two bytes per block.
    constexpr uint64_t kProgressiveBytes = (526u * 54 + 2 * 263 * 27) * 64 * 2;
    const struct
    {
        const char* name;
        Bytes stream;
        uint64_t bytes;
    } cases[] = {
        {"progressive", Join({kStart, kFrame, everyComponent}), kProgressiveBytes},
        {"sequential, every component in the first scan", Join({kStart, sequential, everyComponent}), 0},
        {"sequential, luma alone in the first scan", Join({kStart, sequential, kScan}), kProgressiveBytes},
    };
    for (const auto& stream : cases)
    {
        SCOPED_TRACE(stream.name);
        const std::optional<JpegFrameHeader> header = ReadAfterOtherBytes(stream.stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->CoefficientBytes(), stream.bytes);
    }
}

// A walk reads through a buffer, each byte once at most, however long a run of fill or stray bytes
// it meets; its bound and its stop end it.
TEST(JpegFrameHeader, AWalkReadsWhatItWalksOnceAndEndsAtItsBoundOrStop)
{
    // One million fill bytes. Re-reading such a run would push bytesRead far past the stream's
    // size.
    const Bytes run(1'000'000, 0xFF);
    const Bytes strayRun(1'000'000, 0x12);
    const struct
    {
        const char* name;
        Bytes stream;
    } runs[] = {
        {"fill before the frame", Join({kStart, run, kFrame, kScan, {1}, kChromaScan, {2}, kEnd})},
        {"stray bytes before the frame",
         Join({kStart, strayRun, kFrame, kScan, {1}, kChromaScan, {2}, kEnd})},
        {"fill before a restart marker",
         Join({kStart, kFrame, kScan, {1}, run, {0xFF, 0xD0, 1}, kChromaScan, {2}})},
        {"fill before the next scan", Join({kStart, kFrame, kScan, {1}, run, kChromaScan, {2}, kEnd})},
    };
    for (const auto& stream : runs)
    {
        SCOPED_TRACE(stream.name);
        JpegWalk walk{.depth = JpegWalk::Depth::DcScans};
        const std::optional<JpegFrameHeader> header = ReadAfterOtherBytes(stream.stream, walk);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->dcScans.size(), 2u) << "every component started";
        // At most kLeastReadBytes beyond the stream may be read, which allows one buffer's
        // overshoot and no second pass.
        EXPECT_LE(walk.bytesRead, stream.stream.size() + JpegWalk::kLeastReadBytes) << "each byte read once";
    }

    // The luma DC scan carries a million data bytes, all of which must be walked to reach the
    // chroma scan.
    const Bytes scan = Join({kStart, kFrame, kScan, Bytes(1'000'000, 9), kChromaScan, kEnd});
    JpegWalk scanWalk{.depth = JpegWalk::Depth::DcScans};
    ASSERT_TRUE(ReadAfterOtherBytes(scan, scanWalk).has_value());
    // Proves the scan data was actually read through, not skipped.
    EXPECT_GE(scanWalk.bytesRead, 1'000'000u);
    EXPECT_LE(scanWalk.bytesRead, scan.size() + JpegWalk::kLeastReadBytes) << "each byte read once";

    // Both streams put over a million bytes before the second DC scan, so a 500000-byte bound ends
    // each walk first.
    for (const Bytes& stream : {scan, runs[0].stream})
    {
        JpegWalk bounded{.depth = JpegWalk::Depth::DcScans, .maxBytesRead = 500'000};
        EXPECT_FALSE(ReadAfterOtherBytes(stream, bounded).has_value());
        EXPECT_TRUE(bounded.exhausted);
    }

    int asked = 0;
    // Answers false three times, then true from the fourth call on.
    const StopQuery stop = [&] { return ++asked > 3; };
    JpegWalk stopped{.depth = JpegWalk::Depth::DcScans, .stop = &stop};
    EXPECT_FALSE(ReadAfterOtherBytes(scan, stopped).has_value());
    EXPECT_TRUE(stopped.stopped);
    // Exactly four calls means the walk stopped at the first true answer and asked no more.
    EXPECT_EQ(asked, 4) << "asked at each read";
}

} // namespace
} // namespace imaging
