// A TIFF's JPEG strips or tiles are decoded within the bytes its load may walk: the tables they
// share are read once however many chunks name them, and chunks that name one stream count it at
// each, so such a file is refused before its decodes read that stream as many times as it has
// chunks; chunks of their own bytes open, however many.

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegInEitherContainer.h"
#include "platform/imaging/tests/ReadCounter.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The strips and tables libtiff wrote for a grey JPEG TIFF.
struct JpegStrips
{
    std::vector<Bytes> strips;
    Bytes tables;
};

JpegStrips ReadJpegStrips(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr)
        return {};
    JpegStrips read;
    uint32_t tablesBytes = 0;
    void* tables = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &tablesBytes, &tables) != 0)
        read.tables.assign(static_cast<uint8_t*>(tables), static_cast<uint8_t*>(tables) + tablesBytes);
    for (uint32_t i = 0; i < TIFFNumberOfStrips(tiff); ++i)
    {
        Bytes strip(TIFFGetStrileByteCount(tiff, i));
        TIFFReadRawStrip(tiff, i, strip.data(), static_cast<tmsize_t>(strip.size()));
        read.strips.push_back(std::move(strip));
    }
    TIFFClose(tiff);
    return read;
}

// The tables are read once, by libtiff and by the check that hears every bad code, however many
// strips share them: 1 MB of fill before their first marker, which libjpeg skips, is fed to the
// check once, not once a strip. Every feed asks the stop, so the questions count the bytes fed.
TEST(JpegChunkDecodes, SharedTablesAreReadOnceForAllChunks)
{
    constexpr uint32_t kStrips = 512;
    constexpr uint32_t kRows = 8;
    constexpr uint32_t kWidth = 64;
    constexpr size_t kFill = 1'000'000;
    testing::ScratchFolder folder;
    const std::string written = folder.File("written.tif");
    testing::WriteTiff(written, {.width = kWidth,
                                 .height = kStrips * kRows,
                                 .samplesPerPixel = 1,
                                 .photometric = PHOTOMETRIC_MINISBLACK,
                                 .compression = COMPRESSION_JPEG,
                                 .rowsPerStrip = kRows});
    JpegStrips strips = ReadJpegStrips(written);
    ASSERT_EQ(strips.strips.size(), kStrips);
    ASSERT_FALSE(strips.tables.empty());
    const testing::DecodedRows expected = testing::DecodeEveryRow(written);
    ASSERT_EQ(expected.status, ImagingStatus::Ok);

    strips.tables.insert(strips.tables.begin() + 2, kFill, 0xFF);
    const std::string path = folder.File("filled.tif");
    testing::WriteTiffOfStrips(path, {.width = kWidth,
                                      .height = kStrips * kRows,
                                      .rowsPerStrip = kRows,
                                      .compression = COMPRESSION_JPEG,
                                      .strips = strips.strips,
                                      .jpegTables = strips.tables});
    uint64_t questions = 0;
    const StopQuery counting = [&questions]
    {
        ++questions;
        return false;
    };
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImageDecoder::Open(path, {}, decoder, FrameCheck::Prove, counting), ImagingStatus::Ok);
    std::vector<uint8_t> pixels(expected.pixels.size());
    EXPECT_EQ(decoder->CopyPixels({0, 0, kWidth, kStrips * kRows}, PixelFormat::Format8bppGray, kWidth,
                                  pixels.size(), pixels.data()),
              ImagingStatus::Ok);
    EXPECT_EQ(pixels, expected.pixels);
    // Each strip's own bytes take a feed or two, its read and the open a few questions more.
    EXPECT_LE(questions, kFill / 511 + kStrips * 8);
}

// Strips naming one real stream, each of the frame its rows show: decoding every strip would read
// the stream once a strip, so the load is refused once its decodes walked what it may walk (the
// file, a least read a strip and the head's bound), having read about that. The same strips, each
// of its own bytes, open.
TEST(JpegChunkDecodes, ChunksNamingOneStreamAreRefusedWithinTheLoadsWalk)
{
    constexpr uint32_t kStrips = 256;
    constexpr uint32_t kRows = 64;
    constexpr uint32_t kWidth = 1024;
    testing::ScratchFolder folder;
    const std::string streamPath = folder.File("stream.jpg");
    testing::WriteJpeg(streamPath, {.width = kWidth, .height = kRows, .components = 1, .quality = 100});
    const Bytes stream = testing::ReadBytes(streamPath);
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    for (const bool shared : {true, false})
    {
        SCOPED_TRACE(shared ? "one stream for every strip" : "a stream of its own for each strip");
        const std::string path = folder.File(shared ? "shared.tif" : "distinct.tif");
        std::vector<size_t> stripBlocks(kStrips, 0);
        for (uint32_t i = 0; i < kStrips && !shared; ++i)
            stripBlocks[i] = i;
        testing::WriteRawStripTiff(path, {.width = kWidth,
                                          .height = kStrips * kRows,
                                          .rowsPerStrip = kRows,
                                          .compression = COMPRESSION_JPEG,
                                          .blocks = std::vector<Bytes>(shared ? 1 : kStrips, stream),
                                          .stripBlocks = stripBlocks});
        const uint64_t walk = testing::ReadBytes(path).size() + kStrips * JpegWalk::kLeastReadBytes +
                              smallHead.maxStreamHeadBytes;
        const testing::ReadCounter reads;
        EXPECT_EQ(testing::DecodeEveryRow(path, smallHead).status,
                  shared ? ImagingStatus::Failed : ImagingStatus::Ok);
        // The open's walks, libtiff's reads of each strip and the check's, each within the walk.
        EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), 3 * walk);
    }
}

// Chunks of their own bytes open within the load's walk however small they are: each is charged at
// least a least read, and the walk allows as much for each. A chunk decoded again, as a second read
// of the frame decodes them all, is charged at its first decode only.
TEST(JpegChunkDecodes, ChunksOfTheirOwnBytesOpenHoweverSmallAndReadAgain)
{
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    const struct
    {
        const char* name;
        uint32_t width;
        uint32_t rowsPerStrip;
        uint32_t strips;
    } cases[] = {
        {"4,000 strips of a few dozen bytes", 8, 8, 4000},
        {"64 strips of kilobytes", 1024, 64, 64},
    };
    testing::ScratchFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("strips.tif");
        const uint32_t height = c.strips * c.rowsPerStrip;
        testing::WriteTiff(path, {.width = c.width,
                                  .height = height,
                                  .samplesPerPixel = 1,
                                  .photometric = PHOTOMETRIC_MINISBLACK,
                                  .compression = COMPRESSION_JPEG,
                                  .rowsPerStrip = c.rowsPerStrip});
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImageDecoder::Open(path, smallHead, decoder, FrameCheck::Prove), ImagingStatus::Ok);
        std::vector<uint8_t> pixels(size_t{c.width} * height);
        for (int pass = 1; pass <= 2; ++pass)
            EXPECT_EQ(decoder->CopyPixels({0, 0, int32_t(c.width), int32_t(height)},
                                          PixelFormat::Format8bppGray, c.width, pixels.size(), pixels.data()),
                      ImagingStatus::Ok)
                << "read " << pass;
    }
}

} // namespace
} // namespace imaging
