// Metadata queries by query path, as the image probe makes them.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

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

} // namespace
} // namespace imaging
