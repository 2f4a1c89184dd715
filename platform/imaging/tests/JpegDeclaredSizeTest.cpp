// A JPEG file declaring a large frame is proven when it is opened: a file whose data cannot fill
// its frame is refused, quickly and in little memory, and one whose data can opens whatever its
// size. Arithmetic coding spends no least number of bits on a block, so no data proves such a
// frame: it is bounded by budgets of the memory its decode holds instead. Small frames stand for large ones
// where every frame is to be proven.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegDataFaults.h"
#include "platform/imaging/tests/OpenInChild.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(JpegDeclaredSize, ArithmeticCodedFramesBeyondTheBudgetAreRefusedAtOnce)
{
    const struct
    {
        const char* name;
        JpegFixture fixture;
        uint16_t declaredWidth;
        uint16_t declaredHeight;
    } cases[] = {
        {"flat colour", FlatColour(), 30000, 30000},
        {"colour noise restarting each MCU", NoiseRestartingEachMcu(3), 30000, 30000},
        {"restarting each row",
         {.width = 64, .height = 64, .arithmetic = true, .restartRows = 1},
         30000,
         30000},
        {"progressive grey", {.components = 1, .progressive = true, .arithmetic = true}, 22000, 22000},
        // Working images of one plane a little beyond the budget.
        {"grey of 31457 × 10000", {.components = 1, .arithmetic = true}, 31457, 10000},
        {"progressive grey of 31457 × 10000",
         {.components = 1, .progressive = true, .arithmetic = true},
         31457,
         10000},
        {"progressive colour of 10485 × 10000",
         {.width = 16, .height = 16, .progressive = true, .arithmetic = true, .fullChroma = true},
         10485,
         10000},
        // An image within its budget, whose four components' coefficients take more than three.
        {"progressive CMYK of 10000 × 10000",
         {.width = 16, .height = 16, .components = 4, .progressive = true, .arithmetic = true},
         10000,
         10000},
    };
    for (const auto& forged : cases)
    {
        SCOPED_TRACE(forged.name);
        ScratchFolder folder;
        const std::string path = folder.File("forged.jpg");
        testing::WriteJpeg(path, forged.fixture);
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "as written";
        testing::DeclareJpegSize(path, forged.declaredWidth, forged.declaredHeight);
        for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
        {
            const testing::ChildOutcome opened =
                testing::OpenInChild(path, check, ImagingStatus::OverMemoryBudget);
            EXPECT_EQ(opened.exitCode, 0) << "refused as needing more memory than allowed";
            EXPECT_LT(opened.peakKilobytes, 200 * 1024);
        }
    }
}

// The budgets count the bytes the decode holds: the working image, of one plane for grey and
// three for colour however its chroma is sampled, and apart from it the coefficients of every block
// where the codec gathers scans. Within them a frame opens unproven, whatever its file holds. The
// defaults hold every photo of up to 102 megapixels cameras write, at the sizes their makers use or
// any other, and what a frame of other components or sampling holds beyond that is refused.
TEST(JpegDeclaredSize, ArithmeticCodedFramesWithinTheBudgetOpenUnproven)
{
    // 16 × 16 of RGB, and three components of four blocks, each of 64 coefficients of two bytes.
    ImagingLimits budgetOf16By16Rgb = ProvingEveryFrame();
    budgetOf16By16Rgb.maxArithmeticFrameBytes = 16 * 16 * 3;
    budgetOf16By16Rgb.maxArithmeticCodecBytes = 3 * 4 * 64 * 2;
    ImagingLimits anImageByteLess = budgetOf16By16Rgb;
    --anImageByteLess.maxArithmeticFrameBytes;
    ImagingLimits aCoefficientByteLess = budgetOf16By16Rgb;
    --aCoefficientByteLess.maxArithmeticCodecBytes;
    JpegFixture progressive = FlatColour();
    progressive.progressive = true;
    progressive.fullChroma = true;
    JpegFixture progressiveHalvedChroma = progressive;
    progressiveHalvedChroma.fullChroma = false;
    JpegFixture scanPerComponent = progressive;
    scanPerComponent.progressive = false;
    scanPerComponent.scanPerComponent = true;
    const JpegFixture progressiveCmyk{.components = 4, .progressive = true, .arithmetic = true};
    const struct
    {
        const char* name;
        JpegFixture fixture;
        uint16_t declaredWidth;
        uint16_t declaredHeight;
        ImagingLimits limits;
        ImagingStatus status;
    } cases[] = {
        {"RGB at the budget", FlatColour(), 16, 16, budgetOf16By16Rgb, ImagingStatus::Ok},
        {"RGB a byte beyond it", FlatColour(), 16, 16, anImageByteLess, ImagingStatus::OverMemoryBudget},
        {"grey of as many samples",
         {.width = 16, .height = 48, .components = 1, .arithmetic = true},
         16,
         48,
         budgetOf16By16Rgb,
         ImagingStatus::Ok},
        {"CMYK, held as three planes",
         {.width = 16, .height = 16, .components = 4, .arithmetic = true},
         16,
         16,
         budgetOf16By16Rgb,
         ImagingStatus::Ok},
        {"chroma halved, counted whole",
         {.width = 16, .height = 16, .arithmetic = true},
         16,
         17,
         budgetOf16By16Rgb,
         ImagingStatus::OverMemoryBudget},
        {"progressive, at the budget", progressive, 16, 16, budgetOf16By16Rgb, ImagingStatus::Ok},
        {"progressive, a coefficient byte beyond it", progressive, 16, 16, aCoefficientByteLess,
         ImagingStatus::OverMemoryBudget},
        {"progressive, an image byte beyond it", progressive, 16, 16, anImageByteLess,
         ImagingStatus::OverMemoryBudget},
        {"a scan per component, at the budget", scanPerComponent, 16, 16, budgetOf16By16Rgb,
         ImagingStatus::Ok},
        {"a scan per component, a byte beyond it", scanPerComponent, 16, 16, aCoefficientByteLess,
         ImagingStatus::OverMemoryBudget},
        {"102 megapixels of RGB", FlatColour(), 10200, 10000, {}, ImagingStatus::Ok},
        {"a row beyond it", FlatColour(), 10200, 10001, {}, ImagingStatus::OverMemoryBudget},
        {"102 megapixels, progressive 4:4:4", progressive, 10200, 10000, {}, ImagingStatus::Ok},
        {"102 megapixels, progressive 4:2:0", progressiveHalvedChroma, 10200, 10000, {}, ImagingStatus::Ok},
        {"102 megapixels, a scan per component", scanPerComponent, 10200, 10000, {}, ImagingStatus::Ok},
        {"a medium-format camera's 11648 × 8736, progressive 4:4:4",
         progressive,
         11648,
         8736,
         {},
         ImagingStatus::Ok},
        {"a full-frame camera's 9504 × 6336, progressive 4:4:4",
         progressive,
         9504,
         6336,
         {},
         ImagingStatus::Ok},
        {"sides of no multiple of 8, progressive 4:4:4", progressive, 11999, 8500, {}, ImagingStatus::Ok},
        {"the widest of 102 megapixels, progressive 4:4:4", progressive, 32767, 3112, {}, ImagingStatus::Ok},
        {"progressive grey of as many bytes",
         {.components = 1, .progressive = true, .arithmetic = true},
         17500,
         17485,
         {},
         ImagingStatus::Ok},
        {"progressive CMYK of 102 megapixels",
         progressiveCmyk,
         10200,
         10000,
         {},
         ImagingStatus::OverMemoryBudget},
    };
    for (const auto& frame : cases)
    {
        SCOPED_TRACE(frame.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::WriteJpeg(path, frame.fixture);
        testing::DeclareJpegSize(path, frame.declaredWidth, frame.declaredHeight);
        EXPECT_EQ(Open(path, frame.limits), frame.status);
        std::unique_ptr<ImageDecoder> decoder;
        EXPECT_EQ(
            ImagingFactory(frame.limits).CreateDecoderFromFilename(path, decoder, FrameCheck::HeaderOnly),
            frame.status);
    }
}

// Data lost from an arithmetic-coded file shows where the codec warns of it: a bad arithmetic code
// leaves the rest of its restart interval zero, a missing restart marker an interval empty, the
// file's end the rest of the image. The file opens, as no proof reads its data, and is refused as
// soon as a row shows the loss.
TEST(JpegDeclaredSize, ArithmeticCodedFilesMissingDataAreRefusedWhenRead)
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
    const struct
    {
        const char* name;
        JpegFixture fixture;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"a restart interval cut into zero blocks", restartingEachRow, cutSegment(10, 2, 3)},
        {"a restart interval gone with its marker", NoiseRestartingEachMcu(3), cutSegment(20, 0, 1, true)},
        {"the end of the file gone", NoiseRestartingEachMcu(3), cutFile},
        {"progressive, the end of the file gone", progressive, cutFile},
    };
    for (const auto& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::WriteJpeg(path, damaged.fixture);
        EXPECT_EQ(OpenAndReadEveryRow(path, ProvingEveryFrame()), ImagingStatus::Ok) << "as written";
        damaged.damage(path);
        EXPECT_EQ(Open(path, ProvingEveryFrame()), ImagingStatus::Ok) << "opened";
        EXPECT_EQ(OpenAndReadEveryRow(path, ProvingEveryFrame()), ImagingStatus::Failed) << "read";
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

// Huffman coding spends at least a bit on each block of a scan of DC coefficients: a file whose
// scan gives a bit to each block opens, and one with a byte fewer does not. Only the scan's own
// data counts, up to its end marker: bytes after the end of the image bound nothing.
TEST(JpegDeclaredSize, HuffmanCodedFilesOpenWithABitForEachBlockOfTheirScan)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.jpg");
    testing::WriteJpeg(path, {.width = 256, .height = 256, .components = 1});
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    size_t scanStart = 2;
    while (bytes.at(scanStart + 1) != 0xDA)
        scanStart += 2 + (size_t{bytes.at(scanStart + 2)} << 8 | bytes.at(scanStart + 3));
    scanStart += 2 + (size_t{bytes[scanStart + 2]} << 8 | bytes[scanStart + 3]);
    // The scan's data made filler of a multiple of 64 bytes; 4096 rows of blocks, as many columns as
    // give a bit to each.
    bytes.resize(scanStart);
    bytes.resize(scanStart + 513 * 64, 0);
    const auto width = static_cast<uint16_t>((bytes.size() - scanStart) * 8 / 512 * 8);
    ASSERT_GT(uint64_t{width} * 4096, ImagingLimits{}.maxUnprovenFrameBytes);
    const std::vector<uint8_t> end{0xFF, 0xD9};
    auto write = [&](const std::vector<uint8_t>& scan, size_t paddingAfterEnd)
    {
        std::vector<uint8_t> file = scan;
        file.insert(file.end(), end.begin(), end.end());
        file.resize(file.size() + paddingAfterEnd, 0);
        testing::WriteBytes(path, file);
        testing::DeclareJpegSize(path, width, 4096);
    };
    write(bytes, 0);
    EXPECT_EQ(Open(path), ImagingStatus::Ok);
    bytes.pop_back();
    write(bytes, 0);
    EXPECT_EQ(Open(path), ImagingStatus::Failed) << "a byte short";
    write(bytes, 100000);
    EXPECT_EQ(Open(path), ImagingStatus::Failed) << "a byte short, padded after its end";
}

// A progressive file proves each component by its first scan of DC coefficients, wherever it
// comes; libjpeg fills a component that no scan starts with grey, without a warning.
TEST(JpegDeclaredSize, ProgressiveFilesAreProvenByTheirDcScans)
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
    EXPECT_EQ(Open(path), ImagingStatus::Ok) << "AC first";
    // Without the DC scan, now the last, and padded after its end to more than a bit a block.
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    const std::vector<uint8_t> startOfScan{0xFF, 0xDA};
    bytes.erase(std::find_end(bytes.begin(), bytes.end(), startOfScan.begin(), startOfScan.end()),
                bytes.end());
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    bytes.resize(bytes.size() + size_t{kSide} * kSide / 64 / 8, 0);
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(Open(path), ImagingStatus::Failed) << "no DC scan";

    // 4:4:4 colour whose first scan, of DC coefficients, is made to code luma alone: no later scan
    // starts chroma.
    const ImagingLimits provingEveryFrame = ProvingEveryFrame();
    testing::WriteJpeg(path, {.width = 64, .height = 64, .progressive = true, .fullChroma = true});
    ASSERT_EQ(Open(path, provingEveryFrame), ImagingStatus::Ok);
    bytes = testing::ReadBytes(path);
    const auto scan = std::search(bytes.begin(), bytes.end(), startOfScan.begin(), startOfScan.end()) + 2;
    const size_t count = scan[2];
    ASSERT_EQ(count, 3u) << "DC of every component";
    std::vector<uint8_t> lumaAlone{0x00, 0x08, 1, scan[3], scan[4]};
    lumaAlone.insert(lumaAlone.end(), scan + 3 + 2 * static_cast<std::ptrdiff_t>(count),
                     scan + 6 + 2 * static_cast<std::ptrdiff_t>(count));
    const auto at = bytes.erase(scan, scan + 6 + 2 * static_cast<std::ptrdiff_t>(count));
    bytes.insert(at, lumaAlone.begin(), lumaAlone.end());
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(Open(path, provingEveryFrame), ImagingStatus::Failed) << "chroma never started";
}

// A decode stops at the codec's first warning of lost data, within the scan that lost it, before
// it gathers the later scans over the whole frame: a progressive frame within the budget whose
// data runs out at its first missing restart marker is refused in little memory.
TEST(JpegDeclaredSize, AProgressiveDecodeStopsAtItsFirstLoss)
{
    ScratchFolder folder;
    const std::string path = folder.File("forged.jpg");
    testing::WriteJpeg(path, {.width = 64,
                              .height = 64,
                              .components = 1,
                              .progressive = true,
                              .arithmetic = true,
                              .restartRows = 1});
    // 100 MB of grey and 200 MB of coefficients, within the budgets.
    testing::DeclareJpegSize(path, 10000, 10000);
    const testing::ChildOutcome read = testing::RunInChild(
        [&]
        {
            std::unique_ptr<ImageDecoder> decoder;
            if (ImagingFactory().CreateDecoderFromFilename(path, decoder) != ImagingStatus::Ok)
                return 2;
            std::vector<uint8_t> row(10000);
            return decoder->CopyPixels({0, 0, 10000, 1}, PixelFormat::Format8bppGray, 10000, row.size(),
                                       row.data()) == ImagingStatus::Failed
                       ? 0
                       : 1;
        });
    EXPECT_EQ(read.exitCode, 0) << "opened, then refused at its first row";
    EXPECT_LT(read.peakKilobytes, 100 * 1024);
}

} // namespace
} // namespace imaging
