// A file whose header declares far more pixels than it holds is refused when it is opened, before
// anyone reserves memory for the frame; a file that holds its pixels, however well they compress,
// still opens.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

constexpr uint16_t kDeclaredSide = 30000;

ImagingStatus Open(const std::string& path)
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImagingFactory().CreateDecoderFromFilename(path, decoder);
}

TEST(DeclaredSize, FilesHoldingFarFewerPixelsThanDeclaredAreRefusedWhenOpened)
{
    auto png = [](bool interlaced)
    {
        return [interlaced](const std::string& path)
        {
            testing::PngFixture fixture;
            fixture.width = 1;
            fixture.height = 1;
            fixture.interlaced = interlaced;
            testing::WritePng(path, fixture);
        };
    };
    auto jpeg = [](const testing::JpegFixture& fixture)
    { return [fixture](const std::string& path) { testing::WriteJpeg(path, fixture); }; };
    auto declareJpeg = [](const std::string& path)
    { testing::DeclareJpegSize(path, kDeclaredSide, kDeclaredSide); };
    auto tiff = [](uint16_t compression, uint32_t rowsPerStrip)
    {
        return [compression, rowsPerStrip](const std::string& path, uint32_t side)
        {
            testing::TiffFixture fixture;
            fixture.width = side;
            fixture.height = side;
            fixture.compression = compression;
            fixture.rowsPerStrip = rowsPerStrip;
            fixture.writtenRows = 2;
            testing::WriteTiff(path, fixture);
        };
    };
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<void(const std::string&)> declare;
        ImagingStatus refusal = ImagingStatus::Failed;
    } cases[] = {
        {"PNG", png(false),
         [](const std::string& path) { testing::DeclarePngSize(path, kDeclaredSide, kDeclaredSide); }},
        {"interlaced PNG", png(true),
         [](const std::string& path) { testing::DeclarePngSize(path, kDeclaredSide, kDeclaredSide); }},
        {"baseline JPEG", jpeg({}), declareJpeg},
        {"progressive JPEG", jpeg({.progressive = true}), declareJpeg},
        // Without a bit per block to count on: refused unless the data shows itself.
        {"progressive JPEG sending AC first", jpeg({.progressive = true, .acScanFirst = true}), declareJpeg},
        {"arithmetic-coded JPEG", jpeg({.arithmetic = true}), declareJpeg},
        // Proven from its coefficients, which need more than the codec's memory here.
        {"progressive arithmetic-coded JPEG", jpeg({.progressive = true, .arithmetic = true}), declareJpeg,
         ImagingStatus::OutOfMemory},
        // Two rows written where the tags declare the rest: one short strip, or strips without bytes.
        {"TIFF of one strip", [&](const std::string& path) { tiff(1, 2)(path, 2); },
         [&](const std::string& path) { tiff(1, kDeclaredSide)(path, kDeclaredSide); }},
        {"LZW TIFF of one strip", [&](const std::string& path) { tiff(5, 2)(path, 2); },
         [&](const std::string& path) { tiff(5, 64)(path, kDeclaredSide); }},
        {"TIFF of missing strips", [&](const std::string& path) { tiff(1, 1)(path, 2); },
         [&](const std::string& path) { tiff(1, 1)(path, kDeclaredSide); }},
    };
    for (const auto& declared : cases)
    {
        SCOPED_TRACE(declared.name);
        ScratchFolder folder;
        const std::string path = folder.File("image");
        declared.make(path);
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "as written, the file holds its pixels";
        declared.declare(path);
        EXPECT_EQ(Open(path), declared.refusal);
    }
}

TEST(DeclaredSize, LargeImagesOfOneColourStillOpen)
{
    const struct
    {
        const char* name;
        bool progressive;
        bool arithmetic;
    } cases[] = {{"baseline", false, false}, {"progressive", true, false}, {"arithmetic-coded", false, true}};
    for (const auto& coding : cases)
    {
        SCOPED_TRACE(coding.name);
        ScratchFolder folder;
        const std::string path = folder.File("grey.jpg");
        testing::JpegFixture fixture;
        fixture.width = 4200;
        fixture.height = 4200;
        fixture.components = 1;
        fixture.progressive = coding.progressive;
        fixture.arithmetic = coding.arithmetic;
        fixture.pixels.assign(size_t{fixture.width} * fixture.height, 128);
        testing::WriteJpeg(path, fixture);
        EXPECT_EQ(Open(path), ImagingStatus::Ok);
    }
}

// An arithmetic-coded scan may end its data early where the rest of the image repeats itself,
// and so may each restart interval.
TEST(DeclaredSize, LargeArithmeticCodedImagesOpenWhereTheirDataEndsInKind)
{
    constexpr uint32_t kSide = 4200;
    const struct
    {
        const char* name;
        uint32_t varyingRows;
        int restartRows;
    } cases[] = {
        {"varying throughout", kSide, 0},
        {"one colour below the middle", kSide / 2, 0},
        {"one colour below the middle, with restarts", kSide / 2, 16},
    };
    for (const auto& image : cases)
    {
        SCOPED_TRACE(image.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.jpg");
        testing::JpegFixture fixture;
        fixture.width = kSide;
        fixture.height = kSide;
        fixture.components = 1;
        fixture.arithmetic = true;
        fixture.restartRows = image.restartRows;
        fixture.pixels.assign(size_t{kSide} * kSide, 200);
        for (uint32_t y = 0; y < image.varyingRows; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
                fixture.pixels[size_t{y} * kSide + x] =
                    static_cast<uint8_t>(testing::SmoothSample(x, y, 0, 255, kSide, kSide));
        testing::WriteJpeg(path, fixture);
        EXPECT_EQ(Open(path), ImagingStatus::Ok);
    }
}

// libtiff takes at most 4862 LZW codes after a clear code: two strips of such a table each hold
// 11298177 bytes, the most their bytes can give. JPEG strips have no such bound, and decode once.
TEST(DeclaredSize, LargeTiffsOpenOnlyWhereTheirStripsCanFillTheFrame)
{
    constexpr uint32_t kWidth = 3839;
    constexpr uint32_t kStripRows = 2943; // a strip of 3839 × 2943 bytes
    const std::vector<uint8_t> fullTable = testing::LzwOfLargestExpansion(4862);
    const std::vector<uint8_t> shortTable = testing::LzwOfLargestExpansion(4850);
    std::vector<uint8_t> twoTables = fullTable;
    twoTables.insert(twoTables.end(), fullTable.begin(), fullTable.end());
    auto lzw = [&](std::vector<std::vector<uint8_t>> blocks, std::vector<size_t> strips)
    {
        return testing::RawStripTiff{.width = kWidth,
                                     .height = 2 * kStripRows,
                                     .rowsPerStrip = kStripRows,
                                     .compression = COMPRESSION_LZW,
                                     .blocks = std::move(blocks),
                                     .stripBlocks = std::move(strips)};
    };
    constexpr uint32_t kJpegSide = 4200;
    std::vector<uint8_t> jpegStrip;
    {
        ScratchFolder folder;
        testing::JpegFixture strip;
        strip.width = kJpegSide;
        strip.height = kJpegSide / 2;
        strip.components = 1;
        strip.pixels = {90};
        testing::WriteJpeg(folder.File("strip.jpg"), strip);
        jpegStrip = testing::ReadBytes(folder.File("strip.jpg"));
    }
    const std::vector<uint8_t> cutJpegStrip(jpegStrip.begin(), jpegStrip.begin() + jpegStrip.size() / 2);
    auto jpeg = [&](std::vector<std::vector<uint8_t>> blocks)
    {
        return testing::RawStripTiff{.width = kJpegSide,
                                     .height = kJpegSide,
                                     .rowsPerStrip = kJpegSide / 2,
                                     .compression = COMPRESSION_JPEG,
                                     .blocks = std::move(blocks),
                                     .stripBlocks = {0, 1}};
    };
    const struct
    {
        const char* name;
        testing::RawStripTiff tiff;
        std::optional<uint8_t> shade; // of the last row where the file opens
    } cases[] = {
        {"LZW strips holding their rows", lzw({fullTable, fullTable}, {0, 1}), 0},
        {"LZW strips sharing their bytes", lzw({fullTable}, {0, 0}), std::nullopt},
        {"LZW strips a few codes short", lzw({shortTable, shortTable}, {0, 1}), std::nullopt},
        {"bilevel LZW strip of 20000 × 20000",
         {.width = 20000,
          .height = 20000,
          .rowsPerStrip = 20000,
          .bitsPerSample = 1,
          .compression = COMPRESSION_LZW,
          .blocks = {twoTables},
          .stripBlocks = {0}},
         std::nullopt},
        {"uncompressed strips all on one row",
         {.width = 4200,
          .height = 4200,
          .rowsPerStrip = 1,
          .blocks = {std::vector<uint8_t>(4200, 7)},
          .stripBlocks = std::vector<size_t>(4200, 0)},
         std::nullopt},
        {"JPEG strips holding their rows", jpeg({jpegStrip, jpegStrip}), 90},
        {"JPEG strips cut short", jpeg({jpegStrip, cutJpegStrip}), std::nullopt},
    };
    for (const auto& tiff : cases)
    {
        SCOPED_TRACE(tiff.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.tif");
        testing::WriteRawStripTiff(path, tiff.tiff);
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder),
                  tiff.shade ? ImagingStatus::Ok : ImagingStatus::Failed);
        if (decoder == nullptr)
            continue;
        // The data does fill the frame: its last row decodes.
        const uint32_t width = decoder->Width();
        std::vector<uint8_t> row(width, 1);
        EXPECT_EQ(decoder->CopyPixels(
                      {0, static_cast<int32_t>(decoder->Height() - 1), static_cast<int32_t>(width), 1},
                      PixelFormat::Format8bppGray, width, row.size(), row.data()),
                  ImagingStatus::Ok);
        EXPECT_EQ(row, std::vector<uint8_t>(width, *tiff.shade));
    }
}

} // namespace
} // namespace imaging
