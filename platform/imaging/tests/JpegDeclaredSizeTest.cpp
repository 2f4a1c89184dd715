// A JPEG file declaring a large frame is proven when it is opened: a file whose data cannot fill
// its frame is refused, quickly and in little memory, and one whose data can opens whatever its
// size. Arithmetic coding spends no least number of bits on a block, so such files are proven by
// decoding their data once; small frames stand for large ones where every frame is to be proven.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ChildProcess.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegDataFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using testing::JpegFixture;
using testing::ScratchFolder;

ImagingLimits ProvingEveryFrame()
{
    ImagingLimits limits;
    limits.maxUnprovenFrameBytes = 0;
    return limits;
}

ImagingStatus Open(const std::string& path, const ImagingLimits& limits = {})
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImagingFactory(limits).CreateDecoderFromFilename(path, decoder);
}

// The status of the opening, or else of the first row that does not read.
ImagingStatus OpenAndReadEveryRow(const std::string& path, const ImagingLimits& limits)
{
    std::unique_ptr<ImageDecoder> decoder;
    ImagingStatus status = ImagingFactory(limits).CreateDecoderFromFilename(path, decoder);
    for (uint32_t y = 0; status == ImagingStatus::Ok && y < decoder->Height(); ++y)
    {
        std::vector<uint8_t> row(size_t{decoder->Width()} * 3);
        status = decoder->CopyPixels({0, static_cast<int32_t>(y), static_cast<int32_t>(decoder->Width()), 1},
                                     PixelFormat::Format24bppRGB, static_cast<uint32_t>(row.size()),
                                     row.size(), row.data());
    }
    return status;
}

JpegFixture FlatColour()
{
    return {.width = 16, .height = 16, .quality = 50, .arithmetic = true, .pixels = {200, 60, 30}};
}

// Colour sampled as finely as brightness, so that an MCU is a block of each component.
JpegFixture NoiseRestartingEachMcu(int components)
{
    return {.width = 64,
            .height = 64,
            .components = components,
            .arithmetic = true,
            .restartMcus = 1,
            .fullChroma = true};
}

TEST(JpegDeclaredSize, ForgedArithmeticCodedFilesAreRefusedInLittleMemory)
{
    const struct
    {
        const char* name;
        JpegFixture fixture;
        uint16_t declaredSide;
    } cases[] = {
        // Found out by a warning of the codec: a bad arithmetic code, or a restart marker missing.
        {"flat colour", FlatColour(), 30000},
        {"colour noise restarting each MCU", NoiseRestartingEachMcu(3), 30000},
        {"grey noise restarting each MCU", NoiseRestartingEachMcu(1), 30000},
        // Read into coefficients to be proven, so declaring no more than the codec's memory holds.
        {"progressive", {.progressive = true, .arithmetic = true}, 4200},
        // Decoded without a warning, into a frame that goes on changing past the data's end.
        {"a scan per component", {.arithmetic = true, .scanPerComponent = true}, 4200},
    };
    for (const auto& forged : cases)
    {
        SCOPED_TRACE(forged.name);
        ScratchFolder folder;
        const std::string path = folder.File("forged.jpg");
        testing::WriteJpeg(path, forged.fixture);
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "as written, the file holds its pixels";
        testing::DeclareJpegSize(path, forged.declaredSide, forged.declaredSide);
        const testing::ChildOutcome opened =
            testing::RunInChild([&] { return Open(path) == ImagingStatus::Failed ? 0 : 1; });
        EXPECT_EQ(opened.exitCode, 0) << "the forged file is refused";
        EXPECT_LT(opened.peakKilobytes, 600 * 1024);
    }
}

// Data lost from a file shows when the file is proven: where the codec warns (a bad arithmetic
// code leaves the rest of its restart interval zero, a missing restart marker an interval empty),
// and where the rest of the image goes on changing after its data ended. What the codec warns of
// is refused at any size, as soon as a row shows it, as Huffman-coded files are.
TEST(JpegDeclaredSize, ArithmeticCodedFilesMissingDataAreRefused)
{
    auto cutSegment = [](size_t segment, size_t keptPart, size_t parts, bool withItsMarker = false)
    {
        return [=](const std::string& path)
        {
            const testing::EntropyCodedSegment cut =
                testing::EntropyCodedSegments(testing::ReadBytes(path)).at(segment);
            testing::CutEntropyCodedSegment(path, segment, (cut.end - cut.begin) * keptPart / parts,
                                            withItsMarker);
        };
    };
    auto cutFile = [](const std::string& path)
    {
        std::vector<uint8_t> bytes = testing::ReadBytes(path);
        bytes.resize(bytes.size() * 2 / 3);
        testing::WriteBytes(path, bytes);
    };
    const JpegFixture restartingEachRow{.width = 256, .height = 256, .arithmetic = true, .restartRows = 1};
    const JpegFixture progressive{.width = 64, .height = 64, .progressive = true, .arithmetic = true};
    const JpegFixture scanPerComponent{
        .width = 64, .height = 256, .arithmetic = true, .scanPerComponent = true};
    const struct
    {
        const char* name;
        JpegFixture fixture;
        std::function<void(const std::string&)> damage;
        bool warned;
    } cases[] = {
        {"a restart interval cut into zero blocks", restartingEachRow, cutSegment(10, 2, 3), true},
        {"a restart interval gone with its marker", NoiseRestartingEachMcu(3), cutSegment(20, 0, 1, true),
         true},
        {"the end of the file gone", NoiseRestartingEachMcu(3), cutFile, true},
        {"progressive, the end of the file gone", progressive, cutFile, true},
        {"the second half of the data gone",
         {.width = 64, .height = 256, .arithmetic = true},
         cutSegment(0, 1, 2),
         false},
        {"a scan per component, the second half of the second gone", scanPerComponent, cutSegment(1, 1, 2),
         false},
    };
    for (const auto& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::WriteJpeg(path, damaged.fixture);
        EXPECT_EQ(OpenAndReadEveryRow(path, ProvingEveryFrame()), ImagingStatus::Ok) << "as written";
        damaged.damage(path);
        EXPECT_EQ(Open(path, ProvingEveryFrame()), ImagingStatus::Failed) << "proven";
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "too small to be proven";
        if (damaged.warned)
        {
            EXPECT_EQ(OpenAndReadEveryRow(path, ImagingLimits{}), ImagingStatus::Failed) << "read";
        }
    }
}

// Some files carry a few bytes more than their data before a marker; the codec warns, but
// nothing is missing.
TEST(JpegDeclaredSize, FilesWithBytesLeftOverBeforeAMarkerOpen)
{
    JpegFixture huffmanCoded = NoiseRestartingEachMcu(3);
    huffmanCoded.arithmetic = false;
    const struct
    {
        const char* name;
        JpegFixture fixture;
    } cases[] = {{"Huffman-coded", huffmanCoded}, {"arithmetic-coded", NoiseRestartingEachMcu(3)}};
    for (const auto& coding : cases)
    {
        SCOPED_TRACE(coding.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::WriteJpeg(path, coding.fixture);
        std::vector<uint8_t> bytes = testing::ReadBytes(path);
        const size_t restartMarker = testing::EntropyCodedSegments(bytes).at(20).end;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(restartMarker), {0x12, 0x34, 0x56, 0x78});
        testing::WriteBytes(path, bytes);
        EXPECT_EQ(OpenAndReadEveryRow(path, ProvingEveryFrame()), ImagingStatus::Ok);
    }
}

// Above the size that needs proving: a photograph of 5.6 million pixels, coded as cameras' and
// converters' arithmetic options write it.
TEST(JpegDeclaredSize, ArithmeticCodedPhotographsOpen)
{
    constexpr uint32_t kWidth = 2900;
    constexpr uint32_t kHeight = 1940;
    JpegFixture photograph{.width = kWidth, .height = kHeight, .arithmetic = true};
    photograph.pixels.resize(size_t{kWidth} * kHeight * 3);
    for (size_t i = 0; i < photograph.pixels.size(); ++i)
        photograph.pixels[i] = static_cast<uint8_t>(testing::SmoothSample(
            static_cast<uint32_t>(i / 3 % kWidth), static_cast<uint32_t>(i / 3 / kWidth),
            static_cast<uint32_t>(i % 3), 255, kWidth, kHeight));
    const struct
    {
        const char* name;
        bool progressive;
        bool scanPerComponent;
    } cases[] = {{"progressive", true, false}, {"a scan per component", false, true}};
    for (const auto& coding : cases)
    {
        SCOPED_TRACE(coding.name);
        ScratchFolder folder;
        const std::string path = folder.File("photograph.jpg");
        photograph.progressive = coding.progressive;
        photograph.scanPerComponent = coding.scanPerComponent;
        testing::WriteJpeg(path, photograph);
        EXPECT_EQ(Open(path), ImagingStatus::Ok);
    }
}

// Huffman coding spends at least a bit on each block from the first scan on: a file whose bytes
// from there give a bit to each block opens, and one with a byte fewer does not. Bytes after the
// end of the image count: it is the file's length that bounds what a decoder can be given.
TEST(JpegDeclaredSize, HuffmanCodedFilesOpenWithABitForEachBlock)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.jpg");
    testing::WriteJpeg(path, {.width = 256, .height = 256, .components = 1});
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    size_t scanStart = 2;
    while (bytes.at(scanStart + 1) != 0xDA)
        scanStart += 2 + (size_t{bytes.at(scanStart + 2)} << 8 | bytes.at(scanStart + 3));
    scanStart += 2 + (size_t{bytes[scanStart + 2]} << 8 | bytes[scanStart + 3]);
    // 4096 rows of blocks, as many columns as give a bit to each: the bytes are made a multiple of 64.
    bytes.resize(scanStart + ((bytes.size() - scanStart) / 64 + 1) * 64);
    const auto width = static_cast<uint16_t>((bytes.size() - scanStart) * 8 / 512 * 8);
    ASSERT_GT(uint64_t{width} * 4096, ImagingLimits{}.maxUnprovenFrameBytes);
    testing::WriteBytes(path, bytes);
    testing::DeclareJpegSize(path, width, 4096);
    EXPECT_EQ(Open(path), ImagingStatus::Ok);
    bytes = testing::ReadBytes(path);
    bytes.pop_back();
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(Open(path), ImagingStatus::Failed);
}

// A progressive file must send DC coefficients first. One that starts with AC would have its
// first scan counted for a bit per block where it may spend none.
TEST(JpegDeclaredSize, ProgressiveFilesStartingWithAcCoefficientsAreRefused)
{
    constexpr uint32_t kSide = 4200;
    JpegFixture fixture{.width = kSide, .height = kSide, .components = 1, .progressive = true};
    fixture.pixels.resize(size_t{kSide} * kSide);
    for (size_t i = 0; i < fixture.pixels.size(); ++i)
        fixture.pixels[i] = static_cast<uint8_t>(testing::SmoothSample(
            static_cast<uint32_t>(i % kSide), static_cast<uint32_t>(i / kSide), 0, 255, kSide, kSide));
    ScratchFolder folder;
    const std::string path = folder.File("image.jpg");
    testing::WriteJpeg(path, fixture);
    EXPECT_EQ(Open(path), ImagingStatus::Ok);
    testing::MoveFirstScanLast(path);
    EXPECT_EQ(Open(path), ImagingStatus::Failed);
}

} // namespace
} // namespace imaging
