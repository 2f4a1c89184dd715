// The headers and scans of a TIFF's JPEG strips are walked before any is decoded: each distinct
// strip once, through a buffer, so that the walks read about the file once whatever its strips
// declare, fill where a marker belongs included; an open that proves nothing reads no more than a
// bounded head; and the caller's stop reaches every walk.

#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/ReadCounter.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

constexpr uint32_t kWidth = 4096;

ImagingStatus Open(const std::string& path, FrameCheck check, const StopQuery& stop = {},
                   const ImagingLimits& limits = {})
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImageDecoder::Open(path, limits, decoder, check, stop);
}

// A JPEG-compressed grey TIFF of strips of `rowsPerStrip` rows, strip i holding
// streams[stripStreams[i]], or streams[i] where no such list is given.
void WriteJpegStrips(const std::string& path, uint32_t width, uint32_t height, uint32_t rowsPerStrip,
                     std::vector<std::vector<uint8_t>> streams, std::vector<size_t> stripStreams = {})
{
    if (stripStreams.empty())
    {
        stripStreams.resize(streams.size());
        std::iota(stripStreams.begin(), stripStreams.end(), size_t{0});
    }
    testing::WriteRawStripTiff(path, {.width = width,
                                      .height = height,
                                      .rowsPerStrip = rowsPerStrip,
                                      .compression = COMPRESSION_JPEG,
                                      .blocks = std::move(streams),
                                      .stripBlocks = std::move(stripStreams)});
}

// A baseline stream of a kWidth × rows frame whose first marker follows `fill` fill bytes.
std::vector<uint8_t> StreamAfterFill(uint32_t rows, size_t fill, size_t dataBytes)
{
    std::vector<uint8_t> stream = testing::JpegStreamOfLength(kWidth, rows, false, dataBytes);
    stream.insert(stream.begin() + 2, fill, 0xFF);
    return stream;
}

// 4096 × 8192 in strips of a row, all naming one stream whose DC scan holds a bit for each block of
// every strip, so that its bytes prove them all: each open walks the stream once, not once a strip.
TEST(JpegStripWalks, StripsSharingTheirBytesAreWalkedOnce)
{
    ScratchFolder folder;
    const std::string path = folder.File("shared.tif");
    constexpr uint32_t kRows = 8192;
    // A row of 4096 is 512 blocks: 64 bytes a strip.
    const std::vector<uint8_t> stream = testing::JpegStreamOfLength(kWidth, 1, false, kRows * 64);
    WriteJpegStrips(path, kWidth, kRows, 1, {stream}, std::vector<size_t>(kRows, 0));
    // An open of the header alone reads the directory and the strip tables beside the walk, in a
    // read each.
    constexpr uint64_t kDirectoryAndTables = 1024 + 2 * 4 * kRows;
    const struct
    {
        FrameCheck check;
        const char* name;
        uint64_t bytes; // the walks may read
        uint64_t calls;
    } opens[] = {
        {FrameCheck::Prove, "proving: the stream", stream.size(), stream.size() / (64 * 1024) + 2},
        {FrameCheck::HeaderOnly, "header only: its head", 2 * JpegWalk::kLeastReadBytes + kDirectoryAndTables,
         2 + 5},
    };
    for (const auto& open : opens)
    {
        SCOPED_TRACE(open.name);
        const testing::ReadCounter reads;
        EXPECT_EQ(Open(path, open.check), ImagingStatus::Ok);
        // With the container's signature, read apart.
        EXPECT_LE(reads.Bytes(), open.bytes + kContainerSignatureBytes);
        EXPECT_LE(reads.Calls(), open.calls + 1);
    }
}

// Strips of distinct bytes are each walked once, their scans through a buffer: the walks read the
// file about once.
TEST(JpegStripWalks, DistinctStripsAreReadAboutOnce)
{
    ScratchFolder folder;
    const std::string path = folder.File("strips.tif");
    constexpr uint32_t kStrips = 512;
    constexpr uint32_t kRows = 8;
    // A bit for each block of 4096 × 8, and a tenth more.
    const std::vector<uint8_t> stream = testing::JpegStreamOfLength(kWidth, kRows, false, 64 + 7);
    WriteJpegStrips(path, kWidth, kStrips * kRows, kRows, std::vector<std::vector<uint8_t>>(kStrips, stream));
    const testing::ReadCounter reads;
    ImagingLimits provingEveryFrame;
    provingEveryFrame.maxUnprovenFrameBytes = 0;
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, provingEveryFrame), ImagingStatus::Ok);
    EXPECT_LE(reads.Bytes(), uint64_t{kStrips} * stream.size() + kContainerSignatureBytes);
    EXPECT_LE(reads.Calls(), kStrips + 1);
}

// Strips that start one after another inside a chain of segments, each where the one before has a
// start of image in its payload: each walk would read the rest of the chain. The walks of a proving
// open read no more than the file, a least read a strip and the head's bound, not the square of
// the strips.
TEST(JpegStripWalks, OverlappingStripsAreWalkedWithinTheFilesBytes)
{
    constexpr uint32_t kStrips = 4096;
    std::vector<uint8_t> chain = testing::JpegStreamOfLength(kWidth, 1, false, 64);
    const std::vector<uint8_t> comment{0xFF, 0xFE, 0x00, 0x04, 0xFF, 0xD8};
    std::vector<uint32_t> starts(kStrips);
    for (uint32_t i = 0; i < kStrips; ++i)
    {
        chain.insert(chain.begin() + 2 + 6 * i, comment.begin(), comment.end());
        starts[i] = 2 + 6 * i + 4;
    }
    ScratchFolder folder;
    const std::string path = folder.File("chain.tif");
    testing::WriteRawStripTiff(path, {.width = kWidth,
                                      .height = kStrips,
                                      .rowsPerStrip = 1,
                                      .compression = COMPRESSION_JPEG,
                                      .blocks = {chain},
                                      .stripBlocks = std::vector<size_t>(kStrips, 0),
                                      .stripStarts = starts});
    ImagingLimits smallHead;
    smallHead.maxUnprovenFrameBytes = 0;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    const testing::ReadCounter reads;
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, smallHead), ImagingStatus::Failed);
    EXPECT_LE(reads.Bytes(), testing::ReadBytes(path).size() + kStrips * JpegWalk::kLeastReadBytes +
                                 smallHead.maxStreamHeadBytes);
}

// One strip after 4 MB of fill before its frame, which libjpeg skips: an open that proves nothing,
// as the window's thread makes, and a proving one both accept it, having read the fill once; so
// does the open of a frame too small to need proof.
TEST(JpegStripWalks, FillBeforeAStripsFrameIsWalkedOnce)
{
    for (const uint32_t rows : {1024u, 8192u})
    {
        ScratchFolder folder;
        const std::string path = folder.File("fill.tif");
        WriteJpegStrips(path, kWidth, rows, rows, {StreamAfterFill(rows, 4'000'000, 65536)});
        for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
        {
            SCOPED_TRACE(std::to_string(rows) +
                         (check == FrameCheck::Prove ? " rows, proving" : " rows, header only"));
            const testing::ReadCounter reads;
            EXPECT_EQ(Open(path, check), ImagingStatus::Ok);
            EXPECT_LE(reads.Bytes(), testing::ReadBytes(path).size() + kContainerSignatureBytes);
        }
    }
}

// Strip 0 Huffman-coded, the others arithmetic-coded, of 32767 × 32767: every strip's coding is
// read at the header, so both opens refuse it as needing more memory than allowed.
TEST(JpegStripWalks, AnArithmeticStripAfterAHuffmanOneIsFoundAtTheHeader)
{
    ScratchFolder folder;
    const std::string path = folder.File("mixed.tif");
    constexpr uint32_t kSide = 32767;
    constexpr uint32_t kRows = 8192;
    WriteJpegStrips(path, kSide, kSide, kRows,
                    {testing::JpegStreamOfLength(kSide, kRows, false, 200, 0xC0),
                     testing::JpegStreamOfLength(kSide, kRows, false, 200, 0xC9)},
                    {0, 1, 1, 1});
    for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
    {
        SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
        EXPECT_EQ(Open(path, check), ImagingStatus::OverMemoryBudget);
    }
}

// An open that proves nothing reads strip heads within the head's bound, and leaves the coding
// of strips beyond it to their reads; one that proves reads them all.
TEST(JpegStripWalks, AnOpenThatProvesNothingReadsStripHeadsWithinItsBound)
{
    ScratchFolder folder;
    const std::string path = folder.File("mixed.tif");
    constexpr uint32_t kSide = 2048;
    constexpr uint32_t kRows = 8;
    std::vector<std::vector<uint8_t>> streams(kSide / kRows,
                                              testing::JpegStreamOfLength(kSide, kRows, false, 400, 0xC0));
    streams.back() = testing::JpegStreamOfLength(kSide, kRows, false, 400, 0xC9);
    WriteJpegStrips(path, kSide, kSide, kRows, std::move(streams));
    ImagingLimits smallBudget;
    smallBudget.maxUnprovenFrameBytes = 0;
    smallBudget.maxArithmeticFrameBytes = kSide * kSide;
    EXPECT_EQ(Open(path, FrameCheck::HeaderOnly, {}, smallBudget), ImagingStatus::OverMemoryBudget);
    ImagingLimits smallHead = smallBudget;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    {
        const testing::ReadCounter reads;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly, {}, smallHead), ImagingStatus::Ok)
            << "the arithmetic strip lies beyond the head";
        EXPECT_LE(reads.Bytes(), smallHead.maxStreamHeadBytes);
    }
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, smallHead), ImagingStatus::OverMemoryBudget);
}

// A stop asked for ends the walks, in both opens, and a JPEG file's header read.
TEST(JpegStripWalks, AStopEndsTheWalks)
{
    ScratchFolder folder;
    const std::string tiff = folder.File("strips.tif");
    WriteJpegStrips(tiff, kWidth, 4096, 1024, {StreamAfterFill(1024, 0, 65536)}, {0, 0, 0, 0});
    const std::string jpeg = folder.File("image.jpg");
    testing::WriteJpeg(jpeg, {});
    const StopQuery stop = [] { return true; };
    for (const std::string& path : {tiff, jpeg})
        for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
        {
            SCOPED_TRACE(path + (check == FrameCheck::Prove ? ", proving" : ", header only"));
            EXPECT_EQ(Open(path, check), ImagingStatus::Ok) << "not stopped";
            EXPECT_EQ(Open(path, check, stop), ImagingStatus::Stopped);
        }
}

} // namespace
} // namespace imaging
