// Codec memory limits: an image whose decoding needs more working memory than allowed is
// reported as out of memory, whether that shows at opening or at the first row.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ChildProcess.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// Opens with the limits and reads only row 0, so a refusal by the limit shows in the result
// whether it comes at opening or at the first row; the first status that is not Ok is returned.
ImagingStatus OpenAndReadFirstRow(const std::string& path, const ImagingLimits& limits)
{
    std::unique_ptr<ImageDecoder> decoder;
    const ImagingStatus status = ImagingFactory(limits).CreateDecoderFromFilename(path, decoder);
    if (status != ImagingStatus::Ok)
        return status;
    // Six bytes a pixel: three channels of 16 bits, as in Format48bppRGB.
    std::vector<uint8_t> row(decoder->Width() * 6);
    return decoder->CopyPixels({0, 0, static_cast<int32_t>(decoder->Width()), 1}, PixelFormat::Format48bppRGB,
                               static_cast<uint32_t>(row.size()), row.size(), row.data());
}

TEST(CodecLimits, ImagesNeedingMoreWorkingMemoryThanAllowedAreOutOfMemory)
{
    // Each case writes a file that needs more than the 64 KiB below while being decoded.
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"progressive JPEG (whole-image coefficients)",
         [](const std::string& path)
         {
             testing::JpegFixture fixture;
             fixture.width = 256;
             fixture.height = 256;
             fixture.progressive = true;
             testing::WriteJpeg(path, fixture);
         }},
        {"interlaced PNG with rows longer than the limit",
         [](const std::string& path)
         {
             testing::PngFixture fixture;
             fixture.width = 30000;
             fixture.height = 2;
             fixture.interlaced = true;
             testing::WritePng(path, fixture);
         }},
        {"TIFF with one large compressed strip",
         [](const std::string& path)
         {
             testing::TiffFixture fixture;
             fixture.width = 256;
             fixture.height = 256;
             // All 256 rows in one strip, in TIFF compression 5, which is LZW.
             fixture.rowsPerStrip = 256;
             fixture.compression = 5;
             testing::WriteTiff(path, fixture);
         }},
    };
    ImagingLimits small;
    small.maxCodecMemory = 64 * 1024;
    for (const auto& limitCase : cases)
    {
        SCOPED_TRACE(limitCase.name);
        ScratchFolder folder;
        const std::string path = folder.File("image");
        limitCase.make(path);
        // Opening with default limits first shows the file itself decodes, so the OutOfMemory
        // below comes from the limit alone.
        EXPECT_EQ(OpenAndReadFirstRow(path, ImagingLimits{}), ImagingStatus::Ok);
        EXPECT_EQ(OpenAndReadFirstRow(path, small), ImagingStatus::OutOfMemory);
    }
}

// Reads each row with its own CopyPixels, from the last to the first, into that row's place, so a
// decoder working in bands must go back to earlier bands.
std::vector<uint8_t> ReadAllRowsBottomUp(const std::string& path, const ImagingLimits& limits)
{
    std::unique_ptr<ImageDecoder> decoder;
    EXPECT_EQ(ImagingFactory(limits).CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    const uint32_t stride = decoder->Width() * 6;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * decoder->Height());
    // y-- > 0 runs y from Height() - 1 down to 0 without unsigned wrap; a height of 0 runs no
    // step.
    for (uint32_t y = decoder->Height(); y-- > 0;)
        EXPECT_EQ(decoder->CopyPixels({0, static_cast<int32_t>(y), static_cast<int32_t>(decoder->Width()), 1},
                                      PixelFormat::Format48bppRGB, stride, stride,
                                      pixels.data() + y * stride),
                  ImagingStatus::Ok);
    return pixels;
}

// An interlaced image larger than the limit is decoded in bands of rows, once per band.
TEST(CodecLimits, InterlacedPngIsReadInBandsWithinTheLimit)
{
    ScratchFolder folder;
    const std::string path = folder.File("interlaced.png");
    testing::PngFixture fixture;
    fixture.width = 50;
    fixture.height = 61;
    fixture.bitDepth = 16;
    fixture.interlaced = true;
    testing::WritePng(path, fixture);
    ImagingLimits small;
    small.maxCodecMemory = 50 * 6 * 7; // seven rows a band
    // The rows read under the small limit must equal those read with no limit, row for row.
    EXPECT_EQ(ReadAllRowsBottomUp(path, small), ReadAllRowsBottomUp(path, ImagingLimits{}));
}

TEST(CodecLimits, SidesAboveTheLimitAreOutOfRange)
{
    ScratchFolder folder;
    const std::string path = folder.File("wide.jpg");
    testing::JpegFixture fixture;
    fixture.width = 300;
    fixture.height = 2;
    testing::WriteJpeg(path, fixture);
    ImagingLimits limits;
    // The width of 300 is one above the limit; the height of 2 is within it.
    limits.maxSide = 299;
    EXPECT_EQ(OpenAndReadFirstRow(path, limits), ImagingStatus::SizeOutOfRange);
}

// The signature and header of a 1 × 1 grey PNG, then a chunk of the given type that declares
// 2 GiB − 1 bytes and holds 13.
std::vector<uint8_t> PngWithHugeChunk(const char* type)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL bytes, which building a std::string from a plain literal
    // would cut at.
    const std::string bytes =
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\0\0\0\0\x3a\x7e\x9b\x55"s +
        "\x7f\xff\xff\xff"s + type + "Comment\0text"s;
    return {bytes.begin(), bytes.end()};
}

TEST(CodecLimits, ChunksDeclaringMoreThanTheLimitAreNotAllocated)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "eXIf", "iCCP", "prVt"})
    {
        SCOPED_TRACE(type);
        ScratchFolder folder;
        const std::string path = folder.File("chunk.png");
        testing::WriteBytes(path, PngWithHugeChunk(type));
        // In a child, the peak resident size measured belongs to this open alone; the child exits
        // with 1 only if opening and reading succeeded.
        const testing::ChildOutcome opened = testing::RunInChild(
            [&] { return OpenAndReadFirstRow(path, ImagingLimits{}) == ImagingStatus::Ok ? 1 : 0; });
        EXPECT_EQ(opened.exitCode, 0) << "the short file is refused";
        // 512 MiB, given in kilobytes, far below the size the chunk declares.
        EXPECT_LT(opened.peakKilobytes, 512 * 1024);
    }
}

// Each scan passes over the whole frame's coefficients: past 100 scans, more than any writer
// sends, a file is refused as it is read.
TEST(CodecLimits, JpegFilesOfMoreThanAHundredScansAreRefused)
{
    for (const int scans : {100, 101})
    {
        SCOPED_TRACE(scans);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::WriteJpeg(path, {.width = 64, .height = 64, .components = 1, .progressiveScans = scans});
        // The boundary at the scan: 100 opens, 101 fails.
        EXPECT_EQ(OpenAndReadFirstRow(path, {}), scans <= 100 ? ImagingStatus::Ok : ImagingStatus::Failed);
    }
}

} // namespace
} // namespace imaging
