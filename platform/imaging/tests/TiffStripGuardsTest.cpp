// A large TIFF opens only when each of its strips lies in the file as its tags say: one whose last
// strip starts where the file ends, or whose JPEG strip codes fewer columns than the image has,
// is refused however many bytes the rest holds.

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// 4200 × 4200 of one gray sample: 17.6 MB, more than a frame opens with unproven.
constexpr uint32_t kSide = 4200;
constexpr uint32_t kStrips = 10;
constexpr uint32_t kRowsPerStrip = kSide / kStrips;

ImagingStatus OpenProving(const std::string& path)
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImageDecoder::Open(path, ImagingLimits{}, decoder, FrameCheck::Prove);
}

testing::TiffOfStrips GrayTiff(uint16_t compression, std::vector<std::vector<uint8_t>> strips)
{
    return {.width = kSide,
            .height = kSide,
            .rowsPerStrip = kRowsPerStrip,
            .compression = compression,
            .strips = std::move(strips)};
}

// Cuts the file where its last strip begins: the strip keeps a byte count, with no byte of it
// left. Written anew a byte longer, the strip moves to the end of the file, after the directory.
void CutAtLastStrip(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r+");
    ASSERT_NE(tiff, nullptr);
    const uint32_t last = TIFFNumberOfStrips(tiff) - 1;
    std::vector<uint8_t> longer(TIFFGetStrileByteCount(tiff, last) + 1, 0x5A);
    const bool written =
        TIFFWriteRawStrip(tiff, last, longer.data(), static_cast<tmsize_t>(longer.size())) > 0;
    TIFFClose(tiff);
    ASSERT_TRUE(written);

    tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    const uint64_t offset = TIFFGetStrileOffset(tiff, last);
    const uint64_t bytes = TIFFGetStrileByteCount(tiff, last);
    TIFFClose(tiff);
    ASSERT_EQ(bytes, longer.size());
    ASSERT_EQ(offset + bytes, std::filesystem::file_size(path)) << "the last strip ends the file";
    std::filesystem::resize_file(path, offset);
}

// The strips hold filler, twice the least their codec could expand to the frame: without the
// last strip the others still hold more than enough, so only where it starts tells.
TEST(TiffStripGuards, ALargeTiffCutAtItsLastStripIsRefused)
{
    constexpr uint64_t kGrayBytes = uint64_t{kSide} * kSide;
    const struct
    {
        const char* name;
        uint16_t compression;
    } codecs[] = {
        {"LZW", COMPRESSION_LZW},
        {"deflate", COMPRESSION_ADOBE_DEFLATE},
        {"PackBits", COMPRESSION_PACKBITS},
    };
    for (const auto& codec : codecs)
    {
        SCOPED_TRACE(codec.name);
        ScratchFolder folder;
        const std::string path = folder.File("cut.tif");
        testing::WriteTiffOfStrips(
            path, GrayTiff(codec.compression, testing::FillerStrips(kGrayBytes / 32, kStrips)));
        ASSERT_EQ(OpenProving(path), ImagingStatus::Ok) << "whole, the file opens";

        ASSERT_NO_FATAL_FAILURE(CutAtLastStrip(path));
        EXPECT_EQ(OpenProving(path), ImagingStatus::Failed);
    }
}

// Every JPEG strip has the bytes its blocks need, but one codes a frame a column narrower than the
// image: libtiff would read the missing column from nothing.
TEST(TiffStripGuards, AJpegStripNarrowerThanTheImageIsRefusedThoughPaddedToItsBytes)
{
    // A bit for each 8 × 8 block of a full-width strip.
    constexpr uint64_t kBlocks = uint64_t{(kSide + 7) / 8} * ((kRowsPerStrip + 7) / 8);
    constexpr size_t kStripBytes = (kBlocks + 7) / 8;
    const std::vector<uint8_t> fullWidth =
        testing::JpegStreamOfLength(kSide, kRowsPerStrip, false, kStripBytes);
    const std::vector<uint8_t> narrower =
        testing::JpegStreamOfLength(kSide - 1, kRowsPerStrip, false, kStripBytes);
    ScratchFolder folder;
    const std::string path = folder.File("narrow.tif");
    const std::vector<std::vector<uint8_t>> strips(kStrips, fullWidth);
    testing::WriteTiffOfStrips(path, GrayTiff(COMPRESSION_JPEG, strips));
    ASSERT_EQ(OpenProving(path), ImagingStatus::Ok) << "at full width, the file opens";

    for (const uint32_t narrowed : {0u, kStrips - 1})
    {
        SCOPED_TRACE(narrowed);
        std::vector<std::vector<uint8_t>> withNarrower = strips;
        withNarrower[narrowed] = narrower;
        testing::WriteTiffOfStrips(path, GrayTiff(COMPRESSION_JPEG, std::move(withNarrower)));
        EXPECT_EQ(OpenProving(path), ImagingStatus::Failed);
    }
}

} // namespace
} // namespace imaging
