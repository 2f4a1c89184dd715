// Metadata queries by query path, as the image probe makes them.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <fstream>
#include <memory>
#include <string>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// Query paths for one container: tiff chooses whether a TIFF or a JPEG is written, and iso and
// model are the paths the probe uses for those two items in that container.
struct ProbePaths
{
    const char* name;
    bool tiff;
    const char* iso;
    const char* model;
};

// The same two tags, 34855 under the EXIF directory and 272 in the first directory, are reached
// under /app1 in a JPEG and straight from /ifd in a TIFF.
const ProbePaths kContainers[] = {
    {"JPEG", false, "/app1/ifd/exif/{ushort=34855}", "/app1/ifd/{ushort=272}"},
    {"TIFF", true, "/ifd/exif/{ushort=34855}", "/ifd/{ushort=272}"},
};

// Writes a blank image of the chosen kind, adds the fixture's metadata and opens it. It uses
// EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void, so a failed open yields null and each caller asserts on that.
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
        // The fixture's ISO must come back as a uint16_t holding 400, not merely as some number
        // that compares equal.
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
        // With the ISO written as text, the query may be absent or of another type; only a
        // uint16_t answer fails, so both outcomes are allowed.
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
    // The first two items are absent in a plain JPEG, the third has no /app1 prefix, abc is no
    // number, 70000 exceeds the 65535 an unsigned short holds, then come an empty path and XMP
    // paths the file lacks.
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
    // Both axes must report the fixture's 240, taken from EXIF, since this JPEG's JFIF header
    // gives no density.
    std::unique_ptr<ImageDecoder> decoder = OpenWithMetadata(folder, false, metadata);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetResolution().dpiX, 240);
    EXPECT_EQ(decoder->GetResolution().dpiY, 240);
}

TEST(MetadataQuery, TiffCompressionReadsAsUnsignedShort)
{
    // JPEG compression is paired with YCbCr photometric and the rest with RGB; each case writes a
    // TIFF that way and expects tag 259 to read back as the same unsigned short.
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
        // Compression is read from the directory itself; asking for it through the XMP path must
        // find nothing.
        EXPECT_FALSE(decoder->QueryMetadata("/ifd/xmp/tiff:Compression").has_value());
    }
}

// An item stored in a TIFF's first, EXIF or GPS directory, as `text` of Exiv2's `type` or, without
// a key, by the fixture's libtiff, and what its query reads back: its stored type where it is one
// number, a string for text, a list of shorts, or else its bytes.
struct StoredTiffTag
{
    const char* name;
    // A null key means libtiff wrote the tag when the fixture was made, so type and text are not
    // used for that entry.
    const char* key;
    Exiv2::TypeId type;
    const char* text;
    const char* query;
    // Both the variant's alternative and its value are compared, so the right number in the wrong
    // type fails.
    MetadataValue expected;
};

const StoredTiffTag kStoredTiffTags[] = {
    {"model", "Exif.Image.Model", Exiv2::asciiString, "Camera", "/ifd/{ushort=272}", std::string("Camera")},
    {"orientation", "Exif.Image.Orientation", Exiv2::unsignedShort, "6", "/ifd/{ushort=274}", uint16_t{6}},
    {"width", nullptr, Exiv2::unsignedLong, "", "/ifd/{ushort=256}", uint32_t{16}},
    {"bits per sample", nullptr, Exiv2::unsignedShort, "", "/ifd/{ushort=258}",
     std::vector<uint16_t>{8, 8, 8}},
    {"resolution", nullptr, Exiv2::unsignedRational, "", "/ifd/{ushort=282}", 300.0},
    {"resolution unit", nullptr, Exiv2::unsignedShort, "", "/ifd/{ushort=296}", uint16_t{RESUNIT_INCH}},
    {"software", "Exif.Image.Software", Exiv2::asciiString, "Lumora", "/ifd/{ushort=305}",
     std::string("Lumora")},
    {"private byte", "Exif.Image.0xfde8", Exiv2::unsignedByte, "7", "/ifd/{ushort=65000}", uint8_t{7}},
    {"private long", "Exif.Image.0xfde9", Exiv2::unsignedLong, "70000", "/ifd/{ushort=65001}",
     uint32_t{70000}},
    {"private signed short", "Exif.Image.0xfdea", Exiv2::signedShort, "-5", "/ifd/{ushort=65002}",
     int32_t{-5}},
    {"private signed long", "Exif.Image.0xfdeb", Exiv2::signedLong, "-70000", "/ifd/{ushort=65003}",
     int32_t{-70000}},
    {"private signed rational", "Exif.Image.0xfdec", Exiv2::signedRational, "-1/2", "/ifd/{ushort=65004}",
     -0.5},
    {"private short list", "Exif.Image.0xfded", Exiv2::unsignedShort, "1 2 3", "/ifd/{ushort=65005}",
     std::vector<uint16_t>{1, 2, 3}},
    {"private long list", "Exif.Image.0xfdee", Exiv2::unsignedLong, "1 256", "/ifd/{ushort=65006}",
     std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 0, 0}},
    {"private undefined", "Exif.Image.0xfdef", Exiv2::undefined, "1 2 3", "/ifd/{ushort=65007}",
     std::vector<uint8_t>{1, 2, 3}},
    {"ISO", "Exif.Photo.ISOSpeedRatings", Exiv2::unsignedShort, "1600", "/ifd/exif/{ushort=34855}",
     uint16_t{1600}},
    {"exposure time", "Exif.Photo.ExposureTime", Exiv2::unsignedRational, "1/4", "/ifd/exif/{ushort=33434}",
     0.25},
    {"EXIF version", "Exif.Photo.ExifVersion", Exiv2::undefined, "48 50 51 48", "/ifd/exif/{ushort=36864}",
     std::vector<uint8_t>{'0', '2', '3', '0'}},
    {"lens model", "Exif.Photo.LensModel", Exiv2::asciiString, "Prime", "/ifd/exif/{ushort=42036}",
     std::string("Prime")},
    {"GPS version", "Exif.GPSInfo.GPSVersionID", Exiv2::unsignedByte, "2 3 0 0", "/ifd/gps/{ushort=0}",
     std::vector<uint8_t>{2, 3, 0, 0}},
    {"GPS latitude reference", "Exif.GPSInfo.GPSLatitudeRef", Exiv2::asciiString, "N", "/ifd/gps/{ushort=1}",
     std::string("N")},
    {"GPS altitude reference", "Exif.GPSInfo.GPSAltitudeRef", Exiv2::unsignedByte, "1", "/ifd/gps/{ushort=5}",
     uint8_t{1}},
    {"GPS altitude", "Exif.GPSInfo.GPSAltitude", Exiv2::unsignedRational, "1234/10", "/ifd/gps/{ushort=6}",
     123.4},
};

// Tags come from three writers: libtiff's fixture, Exiv2's typed values from the table, and Exiv2
// items set by key and text.
TEST(MetadataQuery, TiffTagsReadBackWithTheirStoredTypes)
{
    ScratchFolder folder;
    const std::string path = folder.File("tagged.tif");
    testing::TiffFixture fixture;
    fixture.dpi = 300;
    // libtiff writes the image, with its 300 dpi resolution, before Exiv2 adds the keyed tags to
    // the same file.
    testing::WriteTiff(path, fixture);
    {
        // The handle lives in its own block, so it is gone before the decoder opens the file.
        auto image = Exiv2::ImageFactory::open(path, false);
        image->readMetadata();
        for (const StoredTiffTag& stored : kStoredTiffTags)
        {
            if (stored.key == nullptr)
                continue;
            const std::unique_ptr<Exiv2::Value> value(Exiv2::Value::create(stored.type).release());
            // Each value is built from its text in its stored type, so 1 256 becomes two unsigned
            // longs and 48 50 51 48 becomes four undefined bytes.
            value->read(stored.text);
            image->exifData().add(Exiv2::ExifKey(stored.key), value.get());
        }
        // These two items and the XMP label are written without table entries: the label must read
        // back, while the latitude and the interoperability index must not.
        image->exifData()["Exif.GPSInfo.GPSLatitude"] = "51/1 30/1 0/1";
        image->exifData()["Exif.Iop.InteroperabilityIndex"] = "R98";
        image->xmpData()["Xmp.xmp.Label"] = "Chosen";
        image->writeMetadata();
    }
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    for (const StoredTiffTag& stored : kStoredTiffTags)
    {
        SCOPED_TRACE(stored.name);
        const std::optional<MetadataValue> value = decoder->QueryMetadata(stored.query);
        ASSERT_TRUE(value.has_value());
        // Comparing alternatives first keeps std::get from throwing bad_variant_access. Doubles
        // then get a 1e-5 tolerance, since a converted rational such as 1234/10 need not equal the
        // literal 123.4 exactly.
        ASSERT_EQ(value->index(), stored.expected.index());
        if (const auto* real = std::get_if<double>(&stored.expected))
            EXPECT_NEAR(std::get<double>(*value), *real, 1e-5);
        else
            EXPECT_EQ(*value, stored.expected);
    }
    // Orientation 6, written through Exiv2 above, maps to TurnedLeft.
    EXPECT_EQ(decoder->GetOrientation(), Orientation::TurnedLeft);
    // Compression, set by libtiff's write, must still read as none after Exiv2 has written its
    // tags.
    const std::optional<MetadataValue> compression = decoder->QueryMetadata("/ifd/{ushort=259}");
    ASSERT_TRUE(compression.has_value() && std::holds_alternative<uint16_t>(*compression));
    EXPECT_EQ(std::get<uint16_t>(*compression), COMPRESSION_NONE);
    const std::optional<MetadataValue> label = decoder->QueryMetadata("/ifd/xmp/xmp:Label");
    ASSERT_TRUE(label.has_value() && std::holds_alternative<std::string>(*label));
    EXPECT_EQ(std::get<std::string>(*label), "Chosen");
    // A list of rationals (the latitude), held by libtiff as floating point, and the
    // interoperability directory, which libtiff does not read, are absent; so is what the file does
    // not hold.
    for (const char* query : {"/ifd/gps/{ushort=2}", "/ifd/exif/interop/{ushort=1}", "/ifd/{ushort=315}",
                              "/ifd/exif/{ushort=42035}", "/ifd/gps/{ushort=29}", "/ifd/xmp/xmp:Rating"})
        EXPECT_FALSE(decoder->QueryMetadata(query).has_value()) << query;
}

// What this process has read through read calls so far, by the kernel's count.
uint64_t BytesReadSoFar()
{
    // Reads name and value pairs from /proc/self/io, whose rchar counts bytes passed through read
    // calls, whether cached or not; returns 0 when no rchar line is found.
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
    // Each segment's 65533 bytes of payload start with the 12-byte signature and two counts,
    // leaving 65519 bytes of profile. So 255 segments hold 255 × 65519 = 16,707,345 bytes, the
    // 16.7 MB the test cites.
    constexpr int kSegments = 255;
    std::vector<testing::JpegSegment> segments;
    for (int i = 1; i <= kSegments; ++i)
    {
        // Built with an explicit length so the trailing NUL is kept, which a string made from the
        // bare literal would drop.
        const std::string signature("ICC_PROFILE\0", 12);
        testing::JpegSegment segment{0xE2, {signature.begin(), signature.end()}};
        // The sequence number counts from 1, then comes the total count 255; the rest of the
        // payload is filled with the segment's own number.
        segment.payload.push_back(static_cast<uint8_t>(i));
        segment.payload.push_back(kSegments);
        segment.payload.resize(65533, static_cast<uint8_t>(i));
        segments.push_back(std::move(segment));
    }
    // The profile's header starts with its length.
    const uint32_t length = kSegments * (65533 - 14);
    // Writes the length big-endian into the four bytes after the first segment's 14-byte prefix,
    // using shifts of 24, 16, 8 and 0.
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

    // Counting starts only after the decoder is open, so just the queries' own reads are measured
    // against the 1 MiB bound.
    const uint64_t before = BytesReadSoFar();
    EXPECT_EQ(decoder->GetOrientation(), Orientation::TurnedLeft);
    const std::optional<MetadataValue> iso = decoder->QueryMetadata("/app1/ifd/exif/{ushort=34855}");
    ASSERT_TRUE(iso.has_value() && std::holds_alternative<uint16_t>(*iso));
    EXPECT_EQ(std::get<uint16_t>(*iso), 400);
    const std::optional<MetadataValue> label = decoder->QueryMetadata("/xmp/xmp:Label");
    ASSERT_TRUE(label.has_value() && std::holds_alternative<std::string>(*label));
    EXPECT_EQ(std::get<std::string>(*label), metadata.label);
    // 1 << 20 is 1,048,576 bytes, far below the 16.7 MB that a read through the profile segments
    // would cost.
    EXPECT_LT(BytesReadSoFar() - before, uint64_t{1} << 20) << "bytes read from a file of 16.7 MB";
}

} // namespace
} // namespace imaging
