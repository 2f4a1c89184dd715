// A file whose header declares far more pixels than it holds is refused when it is opened, before
// anyone reserves memory for the frame; a file that holds its pixels, however well they compress,
// still opens.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/OpenInChild.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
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
constexpr uint32_t kJpegSide = 4200;

ImagingStatus Open(const std::string& path)
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImagingFactory().CreateDecoderFromFilename(path, decoder);
}

// A kJpegSide-wide TIFF in two strips of kJpegSide / 2 rows, each a JPEG stream of its own.
testing::RawStripTiff TwoJpegStrips(std::vector<std::vector<uint8_t>> streams, uint32_t height = kJpegSide)
{
    return testing::RawStripTiff{.width = kJpegSide,
                                 .height = height,
                                 .rowsPerStrip = kJpegSide / 2,
                                 .compression = COMPRESSION_JPEG,
                                 .blocks = std::move(streams),
                                 .stripBlocks = {0, 1}};
}

// A grey TIFF's opening, and the reading of its last row where it opened.
struct LastRow
{
    ImagingStatus opened = ImagingStatus::Failed;
    ImagingStatus read = ImagingStatus::Failed;
    std::vector<uint8_t> row;
};

LastRow ReadLastRow(const testing::RawStripTiff& tiff)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.tif");
    testing::WriteRawStripTiff(path, tiff);
    std::unique_ptr<ImageDecoder> decoder;
    LastRow last;
    last.opened = ImagingFactory().CreateDecoderFromFilename(path, decoder);
    if (decoder == nullptr)
        return last;
    const uint32_t width = decoder->Width();
    last.row.assign(width, 1);
    last.read =
        decoder->CopyPixels({0, static_cast<int32_t>(decoder->Height() - 1), static_cast<int32_t>(width), 1},
                            PixelFormat::Format8bppGray, width, last.row.size(), last.row.data());
    return last;
}

// The bytes of a JPEG file written from the fixture, as a strip or tile of a TIFF holds them.
std::vector<uint8_t> JpegBytes(const testing::JpegFixture& fixture)
{
    ScratchFolder folder;
    testing::WriteJpeg(folder.File("stream.jpg"), fixture);
    return testing::ReadBytes(folder.File("stream.jpg"));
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
        { testing::WriteShortTiff(path, side, rowsPerStrip, compression); };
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
        // Beyond the budget of a frame that no data can prove.
        {"arithmetic-coded JPEG", jpeg({.arithmetic = true}), declareJpeg, ImagingStatus::OverMemoryBudget},
        {"progressive arithmetic-coded JPEG", jpeg({.progressive = true, .arithmetic = true}), declareJpeg,
         ImagingStatus::OverMemoryBudget},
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

// libtiff takes at most 4862 LZW codes after a clear code: two strips of such a table each hold
// 11298177 bytes, the most their bytes can give. Baseline JPEG strips spend at least a bit on each
// block from their scan on, progressive ones on each block of their first scan, of DC coefficients.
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
    // Strips of 4200 × 2100 samples of one shade, six bits a block as baseline JPEG.
    auto jpegStrip = [](bool progressive, uint32_t rows)
    {
        return JpegBytes({.width = kJpegSide,
                          .height = rows,
                          .components = 1,
                          .progressive = progressive,
                          .pixels = {90}});
    };
    auto cut = [](std::vector<uint8_t> strip, size_t parts)
    {
        strip.resize(strip.size() / parts);
        return strip;
    };
    // Ends the stream a little into its first scan's data, where libjpeg only warns, and pads it
    // with a comment to more than a bit for each block.
    auto endInFirstScan = [](std::vector<uint8_t> strip)
    {
        const std::vector<uint8_t> startOfScan{0xFF, 0xDA};
        strip.erase(std::search(strip.begin(), strip.end(), startOfScan.begin(), startOfScan.end()) + 200,
                    strip.end());
        strip.insert(strip.end(), {0xFF, 0xD9});
        std::vector<uint8_t> comment{0xFF, 0xFE, 0xFF, 0xFF};
        comment.resize(2 + 0xFFFF, ' ');
        strip.insert(strip.begin() + 2, comment.begin(), comment.end());
        return strip;
    };
    auto acFirst = [](const std::vector<uint8_t>& strip)
    {
        ScratchFolder folder;
        testing::WriteBytes(folder.File("strip.jpg"), strip);
        testing::MoveFirstScanLast(folder.File("strip.jpg"));
        return testing::ReadBytes(folder.File("strip.jpg"));
    };
    // Without its scan of DC coefficients, padded with a comment to more than a bit for each block.
    auto withoutDc = [&](const std::vector<uint8_t>& strip)
    {
        std::vector<uint8_t> moved = acFirst(strip);
        const std::vector<uint8_t> startOfScan{0xFF, 0xDA};
        moved.erase(std::find_end(moved.begin(), moved.end(), startOfScan.begin(), startOfScan.end()),
                    moved.end());
        std::vector<uint8_t> comment{0xFF, 0xFE, 0xFF, 0xFF};
        comment.resize(2 + 0xFFFF, ' ');
        moved.insert(moved.end(), comment.begin(), comment.end());
        moved.insert(moved.end(), {0xFF, 0xD9});
        return moved;
    };
    const std::vector<uint8_t> baseline = jpegStrip(false, kJpegSide / 2);
    const std::vector<uint8_t> progressive = jpegStrip(true, kJpegSide / 2);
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
        {"JPEG strips holding their rows", TwoJpegStrips({baseline, baseline}), 90},
        {"JPEG strips cut to less than a bit a block", TwoJpegStrips({baseline, cut(baseline, 8)}),
         std::nullopt},
        {"JPEG strips coding fewer rows than they hold", TwoJpegStrips({baseline, jpegStrip(false, 2000)}),
         std::nullopt},
        {"progressive JPEG strips holding their rows", TwoJpegStrips({progressive, progressive}), 90},
        // libtiff warns of the last strip coded taller than the image, and reads it.
        {"progressive JPEG strips, the last coded taller than the image",
         TwoJpegStrips({progressive, progressive}, kJpegSide - 50), 90},
        {"progressive JPEG strips ending early", TwoJpegStrips({progressive, endInFirstScan(progressive)}),
         std::nullopt},
        // The DC scan proves a component wherever it comes; libjpeg fills one without it with grey.
        {"progressive JPEG strips sending AC first", TwoJpegStrips({progressive, acFirst(progressive)}), 90},
        {"progressive JPEG strips without DC", TwoJpegStrips({progressive, withoutDc(progressive)}),
         std::nullopt},
    };
    for (const auto& tiff : cases)
    {
        SCOPED_TRACE(tiff.name);
        const LastRow last = ReadLastRow(tiff.tiff);
        ASSERT_EQ(last.opened, tiff.shade ? ImagingStatus::Ok : ImagingStatus::Failed);
        if (!tiff.shade)
            continue;
        // The data does fill the frame: its last row decodes.
        EXPECT_EQ(last.read, ImagingStatus::Ok);
        EXPECT_EQ(last.row, std::vector<uint8_t>(tiff.tiff.width, *tiff.shade));
    }
}

// Each codec's bound on what its bytes can give, at the byte: a file holding just enough bytes
// for its declared frame opens, one holding a byte less is refused. The strips hold filler, which
// no proof by bytes reads.
TEST(DeclaredSize, FilesAtTheirCodecsBoundOpenAndOneByteShortAreRefused)
{
    constexpr uint32_t kSide = 4200;
    constexpr uint64_t kGrayBytes = uint64_t{kSide} * kSide;
    auto tiff = [](uint16_t compression, uint64_t bytes)
    {
        return [compression, bytes](const std::string& path, uint64_t shortBy)
        {
            testing::WriteTiffOfStrips(path, {.width = kSide,
                                              .height = kSide,
                                              .rowsPerStrip = kSide / 10,
                                              .compression = compression,
                                              .strips = testing::FillerStrips(bytes - shortBy, 10)});
        };
    };
    // 30000 rows of one bit a sample, in 30 strips.
    auto fax = [](uint16_t compression)
    {
        return [compression](const std::string& path, uint64_t shortBy)
        {
            testing::WriteTiffOfStrips(path, {.width = 30000,
                                              .height = 30000,
                                              .rowsPerStrip = 1000,
                                              .bitsPerSample = 1,
                                              .photometric = PHOTOMETRIC_MINISWHITE,
                                              .compression = compression,
                                              .strips = testing::FillerStrips(30000 / 8 - shortBy, 30)});
        };
    };
    // Ten strips of 420 rows a plane; each JPEG stream must hold a bit for each block of 8 × 8
    // samples. Separate planes hold the red, green and blue of RGB apart, each in strips of its own.
    auto jpeg = [](uint16_t photometric, bool separatePlanes, uint64_t blocksPerStrip)
    {
        return [=](const std::string& path, uint64_t shortBy)
        {
            const bool ycbcr = photometric == PHOTOMETRIC_YCBCR;
            const size_t bytes = (blocksPerStrip + 7) / 8;
            std::vector<std::vector<uint8_t>> strips(
                separatePlanes ? 30 : 10, testing::JpegStreamOfLength(kSide, kSide / 10, ycbcr, bytes));
            strips.back() = testing::JpegStreamOfLength(kSide, kSide / 10, ycbcr, bytes - shortBy);
            testing::TiffOfStrips tiff{.width = kSide,
                                       .height = kSide,
                                       .rowsPerStrip = kSide / 10,
                                       .separatePlanes = separatePlanes,
                                       .photometric = photometric,
                                       .compression = COMPRESSION_JPEG,
                                       .strips = std::move(strips)};
            tiff.samplesPerPixel = photometric == PHOTOMETRIC_MINISBLACK ? 1 : 3;
            testing::WriteTiffOfStrips(path, tiff);
        };
    };
    constexpr uint64_t kLumaBlocks = 525 * 53;   // of 4200 × 420 samples
    constexpr uint64_t kChromaBlocks = 263 * 27; // of 2100 × 210
    const struct
    {
        const char* name;
        std::function<void(const std::string&, uint64_t)> write; // short by so many bytes
    } cases[] = {
        // A 258-byte match in two bits.
        {"deflate TIFF", tiff(COMPRESSION_ADOBE_DEFLATE, kGrayBytes / 1032)},
        // A run of 128 bytes in two.
        {"PackBits TIFF", tiff(COMPRESSION_PACKBITS, kGrayBytes / 64)},
        // At least one code a row.
        {"CCITT Group 3 TIFF", fax(COMPRESSION_CCITTFAX3)},
        {"CCITT Group 4 TIFF", fax(COMPRESSION_CCITTFAX4)},
        {"gray JPEG TIFF", jpeg(PHOTOMETRIC_MINISBLACK, false, kLumaBlocks)},
        {"YCbCr JPEG TIFF with chroma halved",
         jpeg(PHOTOMETRIC_YCBCR, false, kLumaBlocks + 2 * kChromaBlocks)},
        {"RGB JPEG TIFF in separate planes", jpeg(PHOTOMETRIC_RGB, true, kLumaBlocks)},
        {"PNG",
         [](const std::string& path, uint64_t shortBy)
         {
             testing::PngFixture fixture;
             fixture.width = 1;
             fixture.height = 1;
             fixture.colourType = 0;
             testing::WritePng(path, fixture);
             testing::DeclarePngSize(path, kSide, kSide);
             std::vector<uint8_t> bytes = testing::ReadBytes(path);
             // Deflate gives at most 1032 bytes a byte; bytes after the image's end count too.
             bytes.resize((kGrayBytes + 1031) / 1032 - shortBy, 0);
             testing::WriteBytes(path, bytes);
         }},
    };
    for (const auto& bound : cases)
    {
        SCOPED_TRACE(bound.name);
        ScratchFolder folder;
        const std::string path = folder.File("image");
        bound.write(path, 0);
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "at the bound";
        bound.write(path, 1);
        EXPECT_EQ(Open(path), ImagingStatus::Failed) << "a byte short";
    }
}

// A file cut short whose later strips start past its end cannot fill its frame, however many
// bytes its first strips hold.
TEST(DeclaredSize, TiffsWhoseLaterStripsStartPastTheirEndAreRefused)
{
    ScratchFolder folder;
    const std::string path = folder.File("cut.tif");
    testing::RawStripTiff tiff{.width = kJpegSide,
                               .height = kJpegSide,
                               .rowsPerStrip = kJpegSide / 10,
                               .compression = COMPRESSION_LZW};
    for (size_t i = 0; i < 10; ++i)
    {
        tiff.blocks.push_back(std::vector<uint8_t>(20000, static_cast<uint8_t>(i)));
        tiff.stripBlocks.push_back(i);
    }
    testing::WriteRawStripTiff(path, tiff);
    EXPECT_EQ(Open(path), ImagingStatus::Ok);
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    bytes.resize(bytes.size() - 5 * 20000 - 10000);
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(Open(path), ImagingStatus::Failed);
}

// A photograph as common writers store it: 6000 × 4000 RGB in JPEG strips of eight rows. Their bytes prove
// them, without decoding: a strip damaged in its middle does not stop the file opening, as it would not at a
// smaller size.
TEST(DeclaredSize, JpegTiffPhotographsOpenOnTheirStripsBytes)
{
    ScratchFolder folder;
    const std::string path = folder.File("photograph.tif");
    testing::TiffFixture photograph;
    photograph.width = 6000;
    photograph.height = 4000;
    photograph.compression = COMPRESSION_JPEG;
    photograph.rowsPerStrip = 8;
    photograph.smooth = true;
    testing::WriteTiff(path, photograph);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    std::vector<uint8_t> row(6000 * 3);
    EXPECT_EQ(decoder->CopyPixels({0, 3999, 6000, 1}, PixelFormat::Format24bppRGB, 6000 * 3, row.size(),
                                  row.data()),
              ImagingStatus::Ok);
    testing::DamageMiddleOfStrip(path, 250);
    EXPECT_EQ(Open(path), ImagingStatus::Ok);
}

// Writers may code the tiles at the right and bottom edges no larger than the image: libtiff warns
// that they are smaller than their slots and reads them. Only a tile that stops short of the
// image's edge leaves part of the frame unfilled.
TEST(DeclaredSize, LargeJpegTiffsWithEdgeTilesCodedToTheImageOpen)
{
    constexpr uint32_t kTile = 1024;
    constexpr uint32_t kEdge = kJpegSide - 4 * kTile;
    auto tile = [](bool progressive, uint32_t width, uint32_t height)
    {
        return JpegBytes(
            {.width = width, .height = height, .components = 1, .progressive = progressive, .pixels = {90}});
    };
    const struct
    {
        const char* name;
        bool progressive;
        uint32_t edge; // the side of the edge tiles' streams within the image
        ImagingStatus status;
    } cases[] = {
        {"baseline", false, kEdge, ImagingStatus::Ok},
        {"progressive", true, kEdge, ImagingStatus::Ok},
        {"baseline, stopping short of the edge", false, kEdge - 8, ImagingStatus::Failed},
        {"progressive, stopping short of the edge", true, kEdge - 8, ImagingStatus::Failed},
    };
    for (const auto& tiles : cases)
    {
        SCOPED_TRACE(tiles.name);
        // Inner tiles, then those at the right edge, the bottom edge and the corner.
        const std::vector<uint8_t> kinds[] = {
            tile(tiles.progressive, kTile, kTile), tile(tiles.progressive, tiles.edge, kTile),
            tile(tiles.progressive, kTile, tiles.edge), tile(tiles.progressive, tiles.edge, tiles.edge)};
        std::vector<std::vector<uint8_t>> streams;
        for (uint32_t row = 0; row < 5; ++row)
            for (uint32_t column = 0; column < 5; ++column)
                streams.push_back(kinds[(column < 4 ? 0 : 1) + (row < 4 ? 0 : 2)]);
        ScratchFolder folder;
        const std::string path = folder.File("tiled.tif");
        testing::WriteTiffOfStrips(path, {.width = kJpegSide,
                                          .height = kJpegSide,
                                          .tileSide = kTile,
                                          .compression = COMPRESSION_JPEG,
                                          .strips = std::move(streams)});
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), tiles.status);
        if (decoder == nullptr)
            continue;
        std::vector<uint8_t> row(kJpegSide, 1);
        EXPECT_EQ(decoder->CopyPixels({0, kJpegSide - 1, kJpegSide, 1}, PixelFormat::Format8bppGray,
                                      kJpegSide, row.size(), row.data()),
                  ImagingStatus::Ok);
        EXPECT_EQ(row, std::vector<uint8_t>(kJpegSide, 90));
    }
}

// Arithmetic-coded strips have no floor of bytes. A frame within the budget opens unproven, and a
// strip whose data runs out is refused where its rows are read, as the codec warns of it; a frame
// whose decode holds more than the budget is refused at once, by an open of its header too, in
// little memory.
TEST(DeclaredSize, ArithmeticCodedJpegTiffsAreBoundedByTheirBudget)
{
    const std::vector<uint8_t> whole = JpegBytes(
        {.width = kJpegSide, .height = kJpegSide / 2, .components = 1, .arithmetic = true, .pixels = {90}});
    // Half the scan's data kept, without its end.
    std::vector<uint8_t> cut = whole;
    const std::vector<uint8_t> startOfScan{0xFF, 0xDA};
    const auto scan = std::search(cut.begin(), cut.end(), startOfScan.begin(), startOfScan.end()) + 2;
    const auto data = scan + (size_t{*scan} << 8 | *(scan + 1));
    cut.resize(static_cast<size_t>(data - cut.begin()) + static_cast<size_t>(cut.end() - data) / 2);
    const struct
    {
        const char* name;
        testing::RawStripTiff tiff;
        ImagingStatus lastRow;
    } cases[] = {
        {"strips holding their rows", TwoJpegStrips({whole, whole}), ImagingStatus::Ok},
        {"the last strip cut in half", TwoJpegStrips({whole, cut}), ImagingStatus::Failed},
    };
    for (const auto& arithmetic : cases)
    {
        SCOPED_TRACE(arithmetic.name);
        const LastRow last = ReadLastRow(arithmetic.tiff);
        ASSERT_EQ(last.opened, ImagingStatus::Ok);
        EXPECT_EQ(last.read, arithmetic.lastRow);
        if (arithmetic.lastRow == ImagingStatus::Ok)
        {
            EXPECT_EQ(last.row, std::vector<uint8_t>(kJpegSide, 90));
        }
    }

    // The budgets count the working image, with its alpha plane, the band and the strip, and apart
    // from them the codec's coefficients, at the byte.
    const auto arithmeticStrips = [](uint16_t samples, uint8_t frameMarker)
    {
        return testing::TiffOfStrips{
            .width = 64,
            .height = 32,
            .rowsPerStrip = 16,
            .samplesPerPixel = samples,
            .photometric = static_cast<uint16_t>(samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB),
            .extraAlpha = static_cast<uint16_t>(samples == 4 ? EXTRASAMPLE_ASSOCALPHA : 0),
            .compression = COMPRESSION_JPEG,
            .strips = std::vector<std::vector<uint8_t>>(
                2, testing::JpegStreamOfLength(64, 16, false, 200, frameMarker))};
    };
    const struct
    {
        const char* name;
        testing::TiffOfStrips tiff;
        uint64_t imageBytes;
        uint64_t coefficientBytes;
    } budgets[] = {
        {"grey", arithmeticStrips(1, 0xC9), 64 * 32 + 2 * 64 * 16, 0},
        // A strip's coefficients: 8 × 2 blocks of 64 coefficients of two bytes.
        {"grey, progressive", arithmeticStrips(1, 0xCA), 64 * 32 + 2 * 64 * 16, 8 * 2 * 64 * 2},
        {"RGB with alpha", arithmeticStrips(4, 0xC9), (64 * 32 + 2 * 64 * 16) * 4, 0},
    };
    ScratchFolder folder;
    for (const auto& frame : budgets)
    {
        SCOPED_TRACE(frame.name);
        const std::string path = folder.File("budget.tif");
        testing::WriteTiffOfStrips(path, frame.tiff);
        ImagingLimits atBudget;
        atBudget.maxArithmeticFrameBytes = frame.imageBytes;
        atBudget.maxArithmeticCodecBytes = frame.coefficientBytes;
        ImagingLimits anImageByteLess = atBudget;
        --anImageByteLess.maxArithmeticFrameBytes;
        for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
        {
            std::unique_ptr<ImageDecoder> decoder;
            EXPECT_EQ(ImagingFactory(atBudget).CreateDecoderFromFilename(path, decoder, check),
                      ImagingStatus::Ok)
                << "at the budget";
            EXPECT_EQ(ImagingFactory(anImageByteLess).CreateDecoderFromFilename(path, decoder, check),
                      ImagingStatus::OverMemoryBudget)
                << "an image byte beyond it";
            if (frame.coefficientBytes == 0)
                continue;
            ImagingLimits aCoefficientByteLess = atBudget;
            --aCoefficientByteLess.maxArithmeticCodecBytes;
            EXPECT_EQ(ImagingFactory(aCoefficientByteLess).CreateDecoderFromFilename(path, decoder, check),
                      ImagingStatus::OverMemoryBudget)
                << "a coefficient byte beyond it";
        }
    }

    // 32767 × 32767 of grey in four strips, and 17000 × 17000 in one, each a frame of 200 bytes of
    // data: the latter's image fits the budget, not with its strip and band.
    const struct
    {
        uint32_t side;
        uint32_t rowsPerStrip;
    } forgeries[] = {{32767, 8192}, {17000, 17000}};
    for (const auto& forgery : forgeries)
    {
        SCOPED_TRACE(forgery.side);
        const std::string forged = folder.File("forged.tif");
        const uint32_t strips = (forgery.side + forgery.rowsPerStrip - 1) / forgery.rowsPerStrip;
        testing::WriteTiffOfStrips(
            forged,
            {.width = forgery.side,
             .height = forgery.side,
             .rowsPerStrip = forgery.rowsPerStrip,
             .compression = COMPRESSION_JPEG,
             .strips = std::vector<std::vector<uint8_t>>(
                 strips, testing::JpegStreamOfLength(forgery.side, forgery.rowsPerStrip, false, 200, 0xC9))});
        for (const FrameCheck check : {FrameCheck::Prove, FrameCheck::HeaderOnly})
        {
            const testing::ChildOutcome opened =
                testing::OpenInChild(forged, check, ImagingStatus::OverMemoryBudget);
            EXPECT_EQ(opened.exitCode, 0) << "refused as needing more memory than allowed";
            EXPECT_LT(opened.peakKilobytes, 200 * 1024);
        }
    }
}

} // namespace
} // namespace imaging
