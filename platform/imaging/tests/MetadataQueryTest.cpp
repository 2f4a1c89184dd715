// Metadata queries by query path, as the image probe makes them.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <fstream>
#include <string>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

struct ProbePaths
{
    const char* name;
    bool tiff;
    const char* iso;
    const char* model;
};

const ProbePaths kContainers[] = {
    {"JPEG", false, "/app1/ifd/exif/{ushort=34855}", "/app1/ifd/{ushort=272}"},
    {"TIFF", true, "/ifd/exif/{ushort=34855}", "/ifd/{ushort=272}"},
};

std::unique_ptr<ImageDecoder> OpenWithMetadata(const ScratchFolder& folder, bool tiff,
                                               const testing::MetadataFixture& metadata)
{
    const std::string path = folder.File(tiff ? "image.tif" : "image.jpg");
    if (tiff)
        testing::WriteTiff(path, {});
    else
        testing::WriteJpeg(path, {});
    testing::AddMetadata(path, metadata);
    std::unique_ptr<ImageDecoder> decoder;
    EXPECT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    return decoder;
}

TEST(MetadataQuery, IsoAndModelReadBackWithTheirStoredTypes)
{
    for (const ProbePaths& container : kContainers)
    {
        SCOPED_TRACE(container.name);
        ScratchFolder folder;
        const testing::MetadataFixture metadata;
        std::unique_ptr<ImageDecoder> decoder = OpenWithMetadata(folder, container.tiff, metadata);
        ASSERT_NE(decoder, nullptr);
        const std::optional<MetadataValue> iso = decoder->QueryMetadata(container.iso);
        ASSERT_TRUE(iso.has_value());
        ASSERT_TRUE(std::holds_alternative<uint16_t>(*iso));
        EXPECT_EQ(std::get<uint16_t>(*iso), 400);
        const std::optional<MetadataValue> model = decoder->QueryMetadata(container.model);
        ASSERT_TRUE(model.has_value());
        ASSERT_TRUE(std::holds_alternative<std::string>(*model));
        EXPECT_EQ(std::get<std::string>(*model), metadata.model); // padding is the caller's to strip
    }
}

TEST(MetadataQuery, IsoStoredAsTextIsNoUnsignedShort)
{
    for (const ProbePaths& container : kContainers)
    {
        SCOPED_TRACE(container.name);
        ScratchFolder folder;
        testing::MetadataFixture metadata;
        metadata.isoAsText = true;
        std::unique_ptr<ImageDecoder> decoder = OpenWithMetadata(folder, container.tiff, metadata);
        ASSERT_NE(decoder, nullptr);
        const std::optional<MetadataValue> iso = decoder->QueryMetadata(container.iso);
        EXPECT_FALSE(iso.has_value() && std::holds_alternative<uint16_t>(*iso));
    }
}

TEST(MetadataQuery, MissingItemsAndUnknownPathsAreAbsent)
{
    ScratchFolder folder;
    const std::string path = folder.File("plain.jpg");
    testing::WriteJpeg(path, {});
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    for (const char* query : {"/app1/ifd/exif/{ushort=34855}", "/app1/ifd/{ushort=272}", "/ifd/{ushort=272}",
                              "/app1/ifd/{ushort=abc}", "/app1/ifd/{ushort=70000}", "", "/xmp/nonsense:Name",
                              "/xmp/tiff:Compression"})
        EXPECT_FALSE(decoder->QueryMetadata(query).has_value()) << query;
}

// Cameras write their resolution into EXIF only; JFIF then states an aspect ratio, not a density.
TEST(MetadataQuery, JpegWithoutJfifDensityTakesItsExifResolution)
{
    ScratchFolder folder;
    testing::MetadataFixture metadata;
    metadata.dpi = 240;
    std::unique_ptr<ImageDecoder> decoder = OpenWithMetadata(folder, false, metadata);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetResolution().dpiX, 240);
    EXPECT_EQ(decoder->GetResolution().dpiY, 240);
}

TEST(MetadataQuery, TiffCompressionReadsAsUnsignedShort)
{
    const struct
    {
        const char* name;
        uint16_t compression;
        uint16_t photometric;
    } cases[] = {
        {"none", COMPRESSION_NONE, PHOTOMETRIC_RGB},
        {"LZW", COMPRESSION_LZW, PHOTOMETRIC_RGB},
        {"Deflate", COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB},
        {"PackBits", COMPRESSION_PACKBITS, PHOTOMETRIC_RGB},
        {"JPEG", COMPRESSION_JPEG, PHOTOMETRIC_YCBCR},
    };
    for (const auto& compressionCase : cases)
    {
        SCOPED_TRACE(compressionCase.name);
        ScratchFolder folder;
        const std::string path = folder.File("image.tif");
        testing::TiffFixture fixture;
        fixture.compression = compressionCase.compression;
        fixture.photometric = compressionCase.photometric;
        fixture.rowsPerStrip = 16;
        testing::WriteTiff(path, fixture);
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
        const std::optional<MetadataValue> compression = decoder->QueryMetadata("/ifd/{ushort=259}");
        ASSERT_TRUE(compression.has_value());
        ASSERT_TRUE(std::holds_alternative<uint16_t>(*compression));
        EXPECT_EQ(std::get<uint16_t>(*compression), compressionCase.compression);
        EXPECT_FALSE(decoder->QueryMetadata("/ifd/xmp/tiff:Compression").has_value());
    }
}

// What this process has read through read calls so far, by the kernel's count.
uint64_t BytesReadSoFar()
{
    std::ifstream counters("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (counters >> name >> value)
        if (name == "rchar:")
            return value;
    return 0;
}

// An ICC profile spread over all the 255 segments a JPEG allows.
std::vector<testing::JpegSegment> LargestIccProfile()
{
    constexpr int kSegments = 255;
    std::vector<testing::JpegSegment> segments;
    for (int i = 1; i <= kSegments; ++i)
    {
        const std::string signature("ICC_PROFILE\0", 12);
        testing::JpegSegment segment{0xE2, {signature.begin(), signature.end()}};
        segment.payload.push_back(static_cast<uint8_t>(i));
        segment.payload.push_back(kSegments);
        segment.payload.resize(65533, static_cast<uint8_t>(i));
        segments.push_back(std::move(segment));
    }
    // The profile's header starts with its length.
    const uint32_t length = kSegments * (65533 - 14);
    for (int i = 0; i < 4; ++i)
        segments.front().payload[14 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return segments;
}

// The probe asks for the orientation, the ISO and the model; they are read from the EXIF segment
// and the XMP from its own, however large the rest of the header (16.7 MB of profile before them).
TEST(MetadataQuery, JpegItemsAreReadFromTheirOwnSegmentsAlone)
{
    ScratchFolder folder;
    const std::string path = folder.File("profiled.jpg");
    testing::WriteJpeg(path, {});
    testing::MetadataFixture metadata;
    metadata.orientation = 6;
    testing::AddMetadata(path, metadata);
    testing::InsertJpegSegments(path, LargestIccProfile());
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);

    const uint64_t before = BytesReadSoFar();
    EXPECT_EQ(decoder->GetOrientation(), Orientation::TurnedLeft);
    const std::optional<MetadataValue> iso = decoder->QueryMetadata("/app1/ifd/exif/{ushort=34855}");
    ASSERT_TRUE(iso.has_value() && std::holds_alternative<uint16_t>(*iso));
    EXPECT_EQ(std::get<uint16_t>(*iso), 400);
    const std::optional<MetadataValue> label = decoder->QueryMetadata("/xmp/xmp:Label");
    ASSERT_TRUE(label.has_value() && std::holds_alternative<std::string>(*label));
    EXPECT_EQ(std::get<std::string>(*label), metadata.label);
    EXPECT_LT(BytesReadSoFar() - before, uint64_t{1} << 20) << "bytes read from a file of 16.7 MB";
}

} // namespace
} // namespace imaging
