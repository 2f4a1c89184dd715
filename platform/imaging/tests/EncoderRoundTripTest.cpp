// Writing an image back over its file: pixels, resolution, profile and metadata survive.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/JpegSegments.h"
#include "platform/imaging/tests/ChildProcess.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// Reads the whole frame into one packed buffer in the requested format. Each row takes
// RowBytesOf(format, width) bytes, so the buffer is that stride times the height. Both the stride
// and the buffer size go to CopyPixels. A failed copy is only an EXPECT failure, so the caller
// still gets a buffer to compare.
std::vector<uint8_t> ReadAllPixels(ImageDecoder& decoder, PixelFormat format)
{
    const uint32_t stride = static_cast<uint32_t>(RowBytesOf(format, decoder.Width()));
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * decoder.Height());
    const PixelRect all{0, 0, static_cast<int32_t>(decoder.Width()), static_cast<int32_t>(decoder.Height())};
    EXPECT_EQ(decoder.CopyPixels(all, format, stride, pixels.size(), pixels.data()), ImagingStatus::Ok);
    return pixels;
}

// Describes one save: the container and pixel format the encoder gets, the options set on it by
// name, and colour contexts to offer ahead of the source's own.
struct WriteBack
{
    ContainerFormat container;
    PixelFormat format;
    // Each pair goes through SetOption in order. A name or value the encoder rejects shows as a
    // failure tagged with the option's name.
    std::vector<std::pair<std::string, EncoderOption>> options;
    std::vector<ColourContext> extraContexts; // offered before the source's own
};

// A JPEG written over at the quality the program asks for.
const WriteBack kJpegSave = {
    ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, {{"ImageQuality", EncoderOption(1.0f)}}, {}};

// What the writer does: the working copy gives size, resolution, profiles and metadata; the
// pixels (here the working copy's own) are written over the original.
ImagingStatus WriteOver(const std::string& original, const std::string& workingCopy,
                        const WriteBack& writeBack, const ImagingLimits& limits = {})
{
    // One factory makes both the decoder and the encoder, so a test's limits bound the read of the
    // working copy and the save alike.
    const ImagingFactory factory(limits);
    std::unique_ptr<ImageDecoder> source;
    // This uses EXPECT rather than ASSERT, because a gtest ASSERT returns from a function that
    // returns void and this one returns a status. The null check below turns a failed open into
    // Failed.
    EXPECT_EQ(factory.CreateDecoderFromFilename(workingCopy, source), ImagingStatus::Ok);
    if (source == nullptr)
        return ImagingStatus::Failed;
    // The pixels are read whole before the encoder is created. So the source is already decoded
    // before anything is written to the original's path.
    const std::vector<uint8_t> pixels = ReadAllPixels(*source, writeBack.format);
    std::unique_ptr<ImageEncoder> encoder;
    // The encoder targets the original's path, so the save writes over that file. Size,
    // resolution, profiles and metadata all come from the working copy's decoder.
    ImagingStatus status = factory.CreateEncoder(writeBack.container, original, encoder);
    if (status != ImagingStatus::Ok)
        return status;
    for (const auto& [name, value] : writeBack.options)
        EXPECT_EQ(encoder->SetOption(name, value), ImagingStatus::Ok) << name;
    EXPECT_EQ(encoder->SetSize(source->Width(), source->Height()), ImagingStatus::Ok);
    EXPECT_EQ(encoder->SetResolution(source->GetResolution().dpiX, source->GetResolution().dpiY),
              ImagingStatus::Ok);
    // The format the encoder settles on is not used further. Rows are always handed over in
    // writeBack.format, and any conversion is left to the encoder.
    PixelFormat accepted = writeBack.format;
    EXPECT_EQ(encoder->SetPixelFormat(writeBack.format, accepted), ImagingStatus::Ok);
    // Extra contexts come first, then the source's. ProfileOfAnotherColourSpaceIsDropped relies on
    // a mismatched extra profile being dropped rather than taking the source's place.
    std::vector<ColourContext> contexts = writeBack.extraContexts;
    contexts.insert(contexts.end(), source->ColourContexts().begin(), source->ColourContexts().end());
    EXPECT_EQ(encoder->SetColourContexts(contexts), ImagingStatus::Ok);
    // The source decoder stays in scope until Commit returns.
    // MetadataThatCannotBeKeptHasItsOwnStatus shows the source file is still needed after this
    // call, at WriteRows or at Commit.
    EXPECT_EQ(encoder->CopyMetadataFrom(*source), ImagingStatus::Ok);
    // Uses the same stride rule as ReadAllPixels, so the buffer read above matches the rows handed
    // over byte for byte.
    const uint32_t stride = static_cast<uint32_t>(RowBytesOf(writeBack.format, source->Width()));
    status = encoder->WriteRows(writeBack.format, source->Height(), stride, pixels.size(), pixels.data());
    if (status != ImagingStatus::Ok)
        return status;
    // A failed WriteRows returns before Commit, so the test sees the first status that went wrong.
    return encoder->Commit();
}

// Holds metadata read back through Exiv2 as key and text pairs. They stay in file order, so
// comparing two snapshots checks order as well as content.
struct MetadataSnapshot
{
    // Model is the only Exif.Image tag kept. The other Image-group tags describe the layout, which
    // a save in another encoding may rewrite.
    std::vector<std::pair<std::string, std::string>> exif; // tags that describe the scene, not the layout
    std::vector<std::pair<std::string, std::string>> iptc;
    std::vector<std::pair<std::string, std::string>> xmp;
};

// Opens the file with Exiv2 and copies the three metadata families. XMP in the tiff group is
// skipped for the same reason as the Image-group EXIF tags.
MetadataSnapshot Snapshot(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    MetadataSnapshot snapshot;
    for (const Exiv2::Exifdatum& item : image->exifData())
        if (item.groupName() != "Image" || item.tagName() == "Model")
            snapshot.exif.emplace_back(item.key(), item.toString());
    for (const Exiv2::Iptcdatum& item : image->iptcData())
        snapshot.iptc.emplace_back(item.key(), item.toString());
    for (const Exiv2::Xmpdatum& item : image->xmpData())
        if (item.groupName() != "tiff")
            snapshot.xmp.emplace_back(item.key(), item.toString());
    return snapshot;
}

// copy_file without overwrite throws when the copy already exists. So each folder takes one
// CopyOf, unless the copy is removed in between, as PngSaveKeepsEveryChunkItDoesNotRewrite does.
std::string CopyOf(const ScratchFolder& folder, const std::string& path)
{
    const std::string copy = folder.File("working-copy");
    std::filesystem::copy_file(path, copy);
    return copy;
}

// Saves a 16-bit TIFF at 300 dpi, with an RGB profile and the fixture's metadata, back over itself
// with LZW. Pixels, resolution, profile, compression tag and metadata are then checked against the
// untouched working copy.
TEST(EncoderRoundTrip, SixteenBitTiffKeepsPixelsResolutionProfileAndMetadataWithLzw)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.tif");
    testing::TiffFixture fixture;
    fixture.bitsPerSample = 16;
    fixture.dpi = 300;
    fixture.icc = testing::MakeProfile(false);
    testing::WriteTiff(original, fixture);
    testing::AddMetadata(original, {});
    const std::string workingCopy = CopyOf(folder, original);

    ASSERT_EQ(WriteOver(original, workingCopy,
                        {ContainerFormat::Tiff,
                         PixelFormat::Format48bppRGB,
                         {{"TiffCompressionMethod", EncoderOption(uint8_t{TiffCompressionLZW})}},
                         {}}),
              ImagingStatus::Ok);

    std::unique_ptr<ImageDecoder> before;
    std::unique_ptr<ImageDecoder> after;
    // `before` reads the working copy, which the save never touches, so it still holds what the
    // original was. `after` reads the rewritten original.
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(workingCopy, before), ImagingStatus::Ok);
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    EXPECT_EQ(after->GetPixelFormat(), PixelFormat::Format48bppRGB);
    EXPECT_EQ(ReadAllPixels(*after, PixelFormat::Format48bppRGB),
              ReadAllPixels(*before, PixelFormat::Format48bppRGB));
    EXPECT_EQ(after->GetResolution().dpiX, 300);
    EXPECT_EQ(after->GetResolution().dpiY, 300);
    ASSERT_EQ(after->ColourContexts().size(), 1u);
    EXPECT_EQ(after->ColourContexts()[0].Bytes(), fixture.icc);
    // Queries tag 259 of the first directory through the decoder. The compression option must
    // reach the file, not only be accepted by SetOption.
    const std::optional<MetadataValue> compression = after->QueryMetadata("/ifd/{ushort=259}");
    ASSERT_TRUE(compression && std::holds_alternative<uint16_t>(*compression));
    EXPECT_EQ(std::get<uint16_t>(*compression), COMPRESSION_LZW);

    const MetadataSnapshot expected = Snapshot(workingCopy);
    const MetadataSnapshot written = Snapshot(original);
    // Each family must be non-empty in the source, or the equality checks below would pass on two
    // empty lists.
    EXPECT_FALSE(expected.exif.empty());
    EXPECT_FALSE(expected.iptc.empty());
    EXPECT_FALSE(expected.xmp.empty());
    EXPECT_EQ(written.exif, expected.exif);
    EXPECT_EQ(written.iptc, expected.iptc);
    EXPECT_EQ(written.xmp, expected.xmp);
}

// Carries an XMP packet cut off mid-attribute, which Exiv2 cannot parse, through a TIFF save. It
// is checked with libtiff's own reader, so the comparison does not depend on any parse.
TEST(EncoderRoundTrip, TiffKeepsXmpThatExiv2CannotParseByteForByte)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.tif");
    testing::TiffFixture fixture;
    fixture.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description lumora:Label=\"Kept";
    testing::WriteTiff(original, fixture);
    const std::string workingCopy = CopyOf(folder, original);

    ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Tiff, PixelFormat::Format24bppRGB, {}, {}}),
              ImagingStatus::Ok);

    TIFF* tiff = TIFFOpen(original.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    uint32_t length = 0;
    const char* packet = nullptr;
    // libtiff returns the XMLPACKET field as a byte count plus a pointer into the directory it
    // holds. The string is built from both because the packet need not end in a NUL, and it is
    // read before TIFFClose releases the directory.
    ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_XMLPACKET, &length, &packet), 1);
    EXPECT_EQ(std::string(packet, length), fixture.xmp);
    TIFFClose(tiff);
}

// A grey image with alpha whose sample range is stated per sample, written back with more or
// fewer samples: the tags' counts must follow, or libtiff refuses the file. The range goes into
// every container's EXIF alike; in a TIFF's, so do the bits and format of each sample.
TEST(EncoderRoundTrip, PerSampleTagsFollowTheWrittenSamples)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.tif");
    // The range tags are checked in every container's EXIF. The bits and format tags are checked
    // only in a TIFF's, where they describe the stored samples.
    const testing::TiffFixture fixture = testing::GreyAlphaWithSampleRange();
    constexpr uint16_t kSampleRangeTags[] = {TIFFTAG_MINSAMPLEVALUE, TIFFTAG_MAXSAMPLEVALUE,
                                             TIFFTAG_SMINSAMPLEVALUE, TIFFTAG_SMAXSAMPLEVALUE};
    constexpr uint16_t kTiffSampleTags[] = {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLEFORMAT};
    const struct
    {
        ContainerFormat container;
        PixelFormat format;
        // The number of samples per written pixel, and so the count every checked tag must carry.
        // For example, 24bpp RGB gives 3 and 8bpp grey gives 1.
        size_t samples;
    } cases[] = {{ContainerFormat::Tiff, PixelFormat::Format32bppBGRA, 4},
                 {ContainerFormat::Tiff, PixelFormat::Format64bppRGBA, 4},
                 {ContainerFormat::Tiff, PixelFormat::Format24bppRGB, 3},
                 {ContainerFormat::Tiff, PixelFormat::Format8bppGray, 1},
                 {ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, 3},
                 {ContainerFormat::Jpeg, PixelFormat::Format8bppGray, 1},
                 {ContainerFormat::Png, PixelFormat::Format24bppRGB, 3},
                 {ContainerFormat::Png, PixelFormat::Format8bppGray, 1}};
    for (const auto& writeCase : cases)
    {
        SCOPED_TRACE(::testing::Message() << "container " << static_cast<int>(writeCase.container)
                                          << ", format " << static_cast<int>(writeCase.format));
        // The original is rewritten from the fixture on each pass, because the previous pass saved
        // over it, possibly as a JPEG or PNG. The working copy is overwritten for the same reason.
        testing::WriteTiff(original, fixture);
        const std::string workingCopy = folder.File("working-copy");
        std::filesystem::copy_file(original, workingCopy, std::filesystem::copy_options::overwrite_existing);

        ASSERT_EQ(WriteOver(original, workingCopy, {writeCase.container, writeCase.format, {}, {}}),
                  ImagingStatus::Ok);

        const bool tiff = writeCase.container == ContainerFormat::Tiff;
        // Opening the saved TIFF checks that libtiff accepts the tag counts. A count that
        // disagrees with the samples makes TIFFOpen fail here.
        if (tiff)
        {
            TIFF* written = TIFFOpen(original.c_str(), "r");
            ASSERT_NE(written, nullptr);
            TIFFClose(written);
        }
        auto image = Exiv2::ImageFactory::open(original, false);
        image->readMetadata();
        // Example: for a 3-sample RGB save, each range tag in the Image group must count 3 values.
        // In a TIFF, so must BitsPerSample and SampleFormat.
        for (const Exiv2::Exifdatum& item : image->exifData())
            if (item.groupName() == "Image" &&
                (std::ranges::count(kSampleRangeTags, item.tag()) != 0 ||
                 (tiff && std::ranges::count(kTiffSampleTags, item.tag()) != 0)))
            {
                EXPECT_EQ(item.count(), writeCase.samples) << item.key();
            }
    }
}

// What Exiv2 reads of a tag: its text, and a rational's values, which libtiff writes from floats.
struct ExifTagValue
{
    std::string text;
    std::vector<float> rationals;
};

// Maps each EXIF key to its text and, for unsigned rationals, to each value as a float. Floats let
// the test compare a rational whose numerator and denominator changed but whose value did not.
std::map<std::string, ExifTagValue> ExifTags(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    std::map<std::string, ExifTagValue> tags;
    for (const Exiv2::Exifdatum& item : image->exifData())
    {
        ExifTagValue value{item.toString(), {}};
        // The type test sits in the loop condition. For any other type the loop runs zero times
        // and `rationals` stays empty, which sends the comparison to the text.
        for (long i = 0; item.typeId() == Exiv2::unsignedRational && i < item.count(); ++i)
            value.rationals.push_back(item.toFloat(i));
        // emplace keeps the first datum when a key repeats, so only a tag's first occurrence is
        // compared.
        tags.emplace(item.key(), value);
    }
    return tags;
}

// The tags of a TIFF's first directory that tell how its picture is stored or what its samples
// hold: a save with another encoding or other samples writes them anew, or leaves them out.
const std::set<std::string> kLayoutAndSampleKeys = {
    "Exif.Image.ImageWidth",
    "Exif.Image.ImageLength",
    "Exif.Image.BitsPerSample",
    "Exif.Image.Compression",
    "Exif.Image.PhotometricInterpretation",
    "Exif.Image.FillOrder",
    "Exif.Image.StripOffsets",
    "Exif.Image.SamplesPerPixel",
    "Exif.Image.RowsPerStrip",
    "Exif.Image.StripByteCounts",
    "Exif.Image.PlanarConfiguration",
    "Exif.Image.Predictor",
    "Exif.Image.TileWidth",
    "Exif.Image.TileLength",
    "Exif.Image.TileOffsets",
    "Exif.Image.TileByteCounts",
    "Exif.Image.JPEGTables",
    "Exif.Image.YCbCrSubSampling",
    "Exif.Image.YCbCrPositioning",
    "Exif.Image.ReferenceBlackWhite",
    "Exif.Image.ExtraSamples",
    "Exif.Image.SampleFormat",
    "Exif.Image.MinSampleValue",
    "Exif.Image.MaxSampleValue",
    "Exif.Image.SMinSampleValue",
    "Exif.Image.SMaxSampleValue",
    // Obsolete: kept as NewSubfileType says it.
    "Exif.Image.SubfileType",
};

// Every other tag is the picture's description, and a save keeps it, whichever program wrote the
// file. The fill order written is the one true of the written bytes.
TEST(EncoderRoundTrip, TiffKeepsEveryTagThatDescribesThePicture)
{
    // A TIFF written by libtiff, then described as a copying tool does.
    const auto copied = [](const testing::TiffFixture& fixture)
    {
        // Captures the fixture by value, because the returned writer is stored in the cases array
        // and outlives this call.
        return [fixture](const std::string& path)
        {
            testing::WriteTiff(path, fixture);
            testing::DescribeAsCopied(path);
        };
    };
    // 32 × 32, JPEG-compressed YCbCr, in strips of 16 rows or in tiles of `tileSide`.
    const auto jpegCompressed = [](uint32_t tileSide)
    {
        testing::TiffFixture fixture;
        fixture.width = fixture.height = 32;
        fixture.photometric = PHOTOMETRIC_YCBCR;
        fixture.compression = COMPRESSION_JPEG;
        fixture.rowsPerStrip = 16;
        fixture.tileSide = tileSide;
        return fixture;
    };
    testing::TiffFixture sixteenBitLzw;
    sixteenBitLzw.bitsPerSample = 16;
    sixteenBitLzw.compression = COMPRESSION_LZW;
    // Older cameras state white point and primaries in the first directory of their EXIF.
    const auto describedJpeg = [](const std::string& path)
    {
        testing::WriteJpeg(path, {});
        auto image = Exiv2::ImageFactory::open(path, false);
        image->readMetadata();
        // Exiv2 parses each text into the tag's own type, so the rationals are given as
        // numerator/denominator pairs.
        const std::pair<const char*, const char*> tags[] = {
            {"Exif.Image.WhitePoint", "3127/10000 3290/10000"},
            {"Exif.Image.PrimaryChromaticities", "64/100 33/100 30/100 60/100 15/100 6/100"},
            {"Exif.Image.PageNumber", "0 1"},
            {"Exif.Image.SensingMethod", "2"}};
        for (const auto& [key, text] : tags)
            image->exifData()[key] = text;
        image->writeMetadata();
    };
    // Each case writes its original at photo.tif, whatever its real container, and saves it as a
    // TIFF in the case's format.
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> write;
        PixelFormat format;
    } cases[] = {
        {"JPEG strips, copied", copied(jpegCompressed(0)), PixelFormat::Format24bppRGB},
        {"JPEG tiles, copied", copied(jpegCompressed(16)), PixelFormat::Format24bppRGB},
        {"16-bit LZW, copied", copied(sixteenBitLzw), PixelFormat::Format48bppRGB},
        {"big-endian, last bit first, converted", testing::WriteConvertedTiff, PixelFormat::Format24bppRGB},
        {"a JPEG whose EXIF describes it", describedJpeg, PixelFormat::Format24bppRGB},
    };
    for (const auto& fileCase : cases)
    {
        SCOPED_TRACE(fileCase.name);
        // Each pass gets a fresh folder, because CopyOf cannot overwrite an earlier working copy.
        ScratchFolder folder;
        const std::string original = folder.File("photo.tif");
        fileCase.write(original);
        const std::string workingCopy = CopyOf(folder, original);

        ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Tiff, fileCase.format, {}, {}}),
                  ImagingStatus::Ok);

        const std::map<std::string, ExifTagValue> before = ExifTags(workingCopy);
        const std::map<std::string, ExifTagValue> after = ExifTags(original);
        // Each source must carry these three tags, or a case could pass without testing that they
        // are kept.
        for (const char* key :
             {"Exif.Image.PageNumber", "Exif.Image.WhitePoint", "Exif.Image.PrimaryChromaticities"})
            EXPECT_TRUE(before.contains(key)) << "the fixture's " << key;
        // Every source tag outside the layout and sample set must come back. A rational is
        // compared value by value within 1e-6, and anything else by its text. at(i) throws rather
        // than read past a shorter list.
        for (const auto& [key, value] : before)
        {
            if (kLayoutAndSampleKeys.contains(key))
                continue;
            const auto kept = after.find(key);
            ASSERT_NE(kept, after.end()) << key;
            if (value.rationals.empty())
                EXPECT_EQ(kept->second.text, value.text) << key;
            else
                for (size_t i = 0; i < value.rationals.size(); ++i)
                    EXPECT_NEAR(kept->second.rationals.at(i), value.rationals[i], 1e-6) << key;
        }
        // The obsolete SubfileType of a copied file must come back as NewSubfileType with the
        // value 2.
        if (before.contains("Exif.Image.SubfileType"))
        {
            ASSERT_TRUE(after.contains("Exif.Image.NewSubfileType"));
            EXPECT_EQ(after.at("Exif.Image.NewSubfileType").text, "2") << "a page, as the obsolete tag said";
        }
        // FillOrder must read 1 even for the converted source, which is stored last bit first.
        ASSERT_TRUE(after.contains("Exif.Image.FillOrder"));
        EXPECT_EQ(after.at("Exif.Image.FillOrder").text, "1");

        std::unique_ptr<ImageDecoder> source;
        std::unique_ptr<ImageDecoder> written;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(workingCopy, source), ImagingStatus::Ok);
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, written), ImagingStatus::Ok);
        // Pixels are compared in the case's own format, so the 16-bit source is checked at 16
        // bits.
        EXPECT_EQ(ReadAllPixels(*written, fileCase.format), ReadAllPixels(*source, fileCase.format));
    }
}

// Saves a JPEG that has a profile and metadata at quality 1.0. The profile bytes must be kept,
// exactly one IPTC block written, and EXIF, IPTC and XMP kept as Exiv2 reads them.
TEST(EncoderRoundTrip, JpegAtFullQualityKeepsItsProfileAndOneIptcBlock)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.jpg");
    testing::JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    fixture.icc = testing::MakeProfile(false);
    testing::WriteJpeg(original, fixture);
    testing::AddMetadata(original, {});
    const std::string workingCopy = CopyOf(folder, original);

    ASSERT_EQ(WriteOver(original, workingCopy, kJpegSave), ImagingStatus::Ok);

    std::unique_ptr<ImageDecoder> after;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    ASSERT_EQ(after->ColourContexts().size(), 1u);
    EXPECT_EQ(after->ColourContexts()[0].Bytes(), fixture.icc);
    const std::vector<uint8_t> bytes = testing::ReadBytes(original);
    const std::vector<testing::JpegSegment> segments = testing::ReadJpegSegments(bytes);
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(),
                            [](const testing::JpegSegment& segment) { return segment.marker == 0xED; }),
              1); // APP13 holds the IPTC block
    const MetadataSnapshot expected = Snapshot(workingCopy);
    const MetadataSnapshot written = Snapshot(original);
    EXPECT_EQ(written.exif, expected.exif);
    EXPECT_EQ(written.iptc, expected.iptc);
    EXPECT_EQ(written.xmp, expected.xmp);
    // Tag 34855 is the EXIF ISO speed tag. Reading it through the decoder's own query path checks
    // the EXIF the decoder sees, not only what Exiv2 sees.
    const std::optional<MetadataValue> iso = after->QueryMetadata("/app1/ifd/exif/{ushort=34855}");
    ASSERT_TRUE(iso && std::holds_alternative<uint16_t>(*iso));
    EXPECT_EQ(std::get<uint16_t>(*iso), 400);
}

// What the encoder writes anew for the pixels: JFIF, the ICC profile, and the segments that are no
// metadata.
bool WrittenAnew(const testing::JpegSegment& segment)
{
    const bool application = segment.marker >= 0xE0 && segment.marker <= 0xEF;
    const std::string_view start(reinterpret_cast<const char*>(segment.payload.data()),
                                 std::min<size_t>(segment.payload.size(), 12));
    return (!application && segment.marker != 0xFE) || start.starts_with("JFIF") ||
           start.starts_with("ICC_PROFILE");
}

// Returns only the carried segments, in file order, so a source and its saved file can be compared
// byte for byte.
std::vector<testing::JpegSegment> SegmentsBesideTheEncoding(const std::vector<uint8_t>& jpeg)
{
    std::vector<testing::JpegSegment> segments = testing::ReadJpegSegments(jpeg);
    std::erase_if(segments, WrittenAnew);
    return segments;
}

// The segments of a JPEG file beside the encoding, one at a time into one buffer: a file may hold
// more than a test would read into memory, and a test that measures a child's memory keeps its own
// flat.
class SegmentsBesideTheEncodingOf
{
public:
    // Starts past the two start-of-image bytes. If the file fails to open, the first Next returns
    // null.
    explicit SegmentsBesideTheEncodingOf(const std::string& path) : file_(path, std::ios::binary)
    {
        file_.ignore(2); // the start of image
        // 65533 is the largest payload a 16-bit length allows: 65535 less the length's own two
        // bytes. Resizing for any segment stays within this capacity, so the buffer is never
        // reallocated.
        segment_.payload.reserve(65533);
    }

    // None at the first scan.
    const testing::JpegSegment* Next()
    {
        // Reads a 4-byte marker and length, then the payload, skipping segments the encoder writes
        // anew. Returns null at the start of scan, at a byte other than 0xFF, or on a short read.
        // Each call overwrites the segment the previous call returned.
        for (;;)
        {
            uint8_t header[4] = {};
            if (!file_.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 0xFF ||
                header[1] == 0xDA)
                return nullptr;
            // The big-endian length counts its own two bytes, so 0x0010 gives 16 and a 14-byte
            // payload. A length below 2 is clamped to an empty payload instead of wrapping around.
            const size_t length = size_t{header[2]} << 8 | header[3];
            segment_.marker = header[1];
            segment_.payload.resize(std::max<size_t>(length, 2) - 2);
            if (!file_.read(reinterpret_cast<char*>(segment_.payload.data()),
                            static_cast<std::streamsize>(segment_.payload.size())))
                return nullptr;
            if (!WrittenAnew(segment_))
                return &segment_;
        }
    }

private:
    std::ifstream file_;
    // The one segment each Next fills. Callers must compare it before the next call replaces it.
    testing::JpegSegment segment_;
};

// A small photo whose first segment beside the encoding is a camera's EXIF (make, model, ISO).
struct PhotoWithExif
{
    std::vector<uint8_t> bytes;
    testing::JpegSegment exif;
    size_t exifEnd = 0;   // just past the EXIF segment
    size_t firstScan = 0; // where the first scan's header starts, after the frame header
};

// Writes a plain JPEG and adds EXIF through Exiv2. It then keeps the bytes, deletes the file, and
// walks the segment headers to find the first APP1 and the first start of scan.
PhotoWithExif MakePhotoWithExif(const ScratchFolder& folder)
{
    const std::string path = folder.File("exif.jpg");
    testing::WriteJpeg(path, {});
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    image->exifData()["Exif.Image.Make"] = "Lumora";
    image->exifData()["Exif.Image.Model"] = "Segment Counter";
    image->exifData()["Exif.Photo.ISOSpeedRatings"] = uint16_t{1600};
    image->writeMetadata();
    PhotoWithExif photo;
    photo.bytes = testing::ReadBytes(path);
    // Starts past the start-of-image marker and stops once the first scan's header is recorded. It
    // also stops when fewer than four bytes remain for a header.
    for (size_t at = 2; at + 4 <= photo.bytes.size() && photo.firstScan == 0;)
    {
        // A segment ends 2 bytes past its start plus its length. For example, a segment at 2 with
        // length 0x0010 ends at 20, and its payload is bytes 6 to 19.
        const size_t end = at + 2 + (size_t{photo.bytes[at + 2]} << 8 | photo.bytes[at + 3]);
        if (photo.bytes[at + 1] == 0xDA)
            photo.firstScan = at;
        else if (photo.bytes[at + 1] == 0xE1 && photo.exifEnd == 0)
        {
            // Only the first APP1 is taken. Its payload, without marker and length, has the form
            // SegmentsBesideTheEncodingOf reports, so the two compare with ==.
            photo.exif = {0xE1,
                          {photo.bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           photo.bytes.begin() + static_cast<std::ptrdiff_t>(end)}};
            photo.exifEnd = end;
        }
        at = end;
    }
    std::filesystem::remove(path);
    return photo;
}

// A Save keeps every segment of a JPEG that opens, whatever their number and weight: they go from the
// working copy into the new file one at a time, and its memory is that of a plain photo's Save. The
// new file is read back by an open that walks them all where they are more than an open of the
// header alone passes over.
TEST(EncoderRoundTrip, JpegKeepsEverySegmentWhateverTheirNumberAndWeight)
{
    ScratchFolder folder;
    const PhotoWithExif photo = MakePhotoWithExif(folder);
    ASSERT_NE(photo.exifEnd, 0u);
    ASSERT_NE(photo.firstScan, 0u);
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    // Each case inserts count segments of payloadBytes each, after the EXIF or after the frame
    // header. 2,000 × 65,533 bytes is about 131 MB, far past the 4 MiB of headroom below, so a
    // save that held them would fail the memory check.
    const struct
    {
        const char* name;
        uint8_t marker;
        uint32_t count;
        uint16_t payloadBytes;
        ImagingLimits limits;
        bool afterFrameHeader = false; // rather than after the EXIF, before it
    } cases[] = {
        {"1,000 segments of 64 KiB", 0xEF, 1000, 65533, {}},
        {"1,030 segments of 64 KiB", 0xEF, 1030, 65533, {}},
        {"2,000 segments of 64 KiB", 0xEF, 2000, 65533, {}},
        {"70,000 empty comments", 0xFE, 70000, 0, {}},
        {"300 segments of 64 KiB, past a header-only open's bound", 0xEF, 300, 65533, smallHead},
        {"2,000 segments of 64 KiB after the frame header", 0xEF, 2000, 65533, {}, true},
        {"140,000 segments of 600 bytes after the frame header", 0xEF, 140000, 600, {}, true},
    };
    const std::string original = folder.File("photo.jpg");
    const std::string workingCopy = folder.File("working-copy.jpg");
    // Each run rewrites the original from the plain photo and saves the working copy over it in a
    // child process. The child's exit code shows whether WriteOver returned Ok, and its peak
    // memory is measured apart from the test's own.
    const auto saveInChild = [&](const ImagingLimits& limits)
    {
        testing::WriteBytes(original, photo.bytes);
        return testing::RunInChild(
            [&]
            {
                return WriteOver(original, workingCopy,
                                 {ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, {}, {}},
                                 limits) == ImagingStatus::Ok
                           ? 0
                           : 1;
            });
    };
    testing::WriteBytes(workingCopy, photo.bytes);
    // The baseline: the plain photo saved in a child with nothing added. Each case's peak memory
    // is measured against it.
    const testing::ChildOutcome plainSave = saveInChild({});
    ASSERT_EQ(plainSave.exitCode, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The working copy becomes the photo with the case's segments spliced in at the EXIF's end
        // or at the first scan's header.
        testing::WriteJpegWithSegmentsAfter(workingCopy, photo.bytes,
                                            c.afterFrameHeader ? photo.firstScan : photo.exifEnd, c.marker,
                                            c.count, c.payloadBytes);
        const testing::ChildOutcome save = saveInChild(c.limits);
        EXPECT_EQ(save.exitCode, 0) << "saved with every segment";
        // peakKilobytes is in kilobytes, so 4 * 1024 allows 4 MiB above the plain save.
        EXPECT_LT(save.peakKilobytes, plainSave.peakKilobytes + 4 * 1024) << "no segment's data is held";

        // Both files are streamed one segment at a time, so the comparison itself also stays flat
        // in memory.
        SegmentsBesideTheEncodingOf source(workingCopy);
        SegmentsBesideTheEncodingOf written(original);
        uint32_t kept = 0;
        const testing::JpegSegment* expected = source.Next();
        const testing::JpegSegment* segment = written.Next();
        // The first carried segment of the saved file must be the camera's EXIF, byte for byte,
        // ahead of every added segment.
        EXPECT_TRUE(segment && *segment == photo.exif) << "the EXIF first";
        // Steps through both files together while their segments match. `kept` counts the matching
        // pairs, and the loop stops at the first difference or when either file runs out.
        for (; expected && segment && *segment == *expected;
             expected = source.Next(), segment = written.Next())
            ++kept;
        EXPECT_FALSE(expected || segment) << "the same segments in order up to the " << kept + 1 << "th";
        // The count is the EXIF plus the added segments: for 1,000 added, 1,001 matching pairs.
        EXPECT_EQ(kept, c.count + 1);
        // Both files are removed so the next case starts clean. saveInChild writes the original
        // again from the photo's bytes.
        std::filesystem::remove(original);
        std::filesystem::remove(workingCopy);
    }
}

// The segments beside the encoding before a JPEG's frame header and those between it and the first
// scan.
struct SidesOfTheFrameHeader
{
    std::vector<testing::JpegSegment> before;
    std::vector<testing::JpegSegment> after;
    bool operator==(const SidesOfTheFrameHeader&) const = default;
};

// Reads the whole file and sorts each carried segment to the side of the frame header where it was
// found. Segments the encoder writes anew go on neither side.
SidesOfTheFrameHeader SidesOf(const std::string& path)
{
    SidesOfTheFrameHeader sides;
    bool pastFrameHeader = false;
    for (testing::JpegSegment& segment : testing::ReadJpegSegments(testing::ReadBytes(path)))
    {
        // Once a frame marker is seen the flag stays set, so every later segment counts as after
        // it.
        pastFrameHeader = pastFrameHeader || IsJpegFrameMarker(segment.marker);
        if (!WrittenAnew(segment))
            (pastFrameHeader ? sides.after : sides.before).push_back(std::move(segment));
    }
    return sides;
}

// A reader finds the frame's size behind the segments before the frame header, and the window's
// open stops looking after a bound: a Save puts each carried segment on the side of the frame header
// it came from, so that a photo that opened opens again once saved, however many segments follow
// its frame header.
TEST(EncoderRoundTrip, JpegKeepsEachSegmentOnItsSideOfTheFrameHeader)
{
    ScratchFolder folder;
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    // A run of count segments sharing one marker and payloadBytes. The zero defaults mean nothing
    // is added on that side.
    struct Segments
    {
        uint8_t marker = 0;
        uint32_t count = 0;
        uint16_t payloadBytes = 0;
    };
    const struct
    {
        const char* name;
        Segments before;
        Segments after;
        ImagingLimits limits;
    } cases[] = {
        {"before the frame header", {0xEC, 100, 1000}, {}, {}},
        {"after the frame header", {}, {0xEF, 100, 1000}, {}},
        {"both sides", {0xEC, 50, 100}, {0xFE, 50, 100}, {}},
        {"300,000 empty ones after it, more than a header-only open passes over", {}, {0xEF, 300000, 0}, {}},
        {"both sides, more bytes after it than a header-only open reads",
         {0xEC, 20, 600},
         {0xEF, 200, 600},
         smallHead},
    };
    const std::string original = folder.File("photo.jpg");
    const std::string workingCopy = folder.File("working-copy.jpg");
    testing::JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::WriteJpeg(workingCopy, fixture);
        testing::AddJpegSegments(workingCopy, testing::JpegSegmentsAt::AfterApplicationSegments,
                                 c.before.marker, c.before.count, c.before.payloadBytes);
        testing::AddJpegSegments(workingCopy, testing::JpegSegmentsAt::BeforeFirstScan, c.after.marker,
                                 c.after.count, c.after.payloadBytes);
        // The original starts as a copy of the working copy, so the save writes over a file
        // identical to its source.
        std::filesystem::copy_file(workingCopy, original, std::filesystem::copy_options::overwrite_existing);
        const ImagingFactory factory(c.limits);
        std::unique_ptr<ImageDecoder> opened;
        // The source must open with a header-only check under the case's limits. The reopen below
        // then shows that a file which opened still opens once saved.
        ASSERT_EQ(factory.CreateDecoderFromFilename(workingCopy, opened, FrameCheck::HeaderOnly),
                  ImagingStatus::Ok);

        ASSERT_EQ(WriteOver(original, workingCopy,
                            {ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, {}, {}}, c.limits),
                  ImagingStatus::Ok);

        // Each side must match in content and order, and each side's count must equal what was
        // added. So segments moved across the frame header fail even when the total is right.
        const SidesOfTheFrameHeader expected = SidesOf(workingCopy);
        const SidesOfTheFrameHeader written = SidesOf(original);
        EXPECT_EQ(written.before.size(), c.before.count);
        EXPECT_EQ(written.after.size(), c.after.count);
        EXPECT_TRUE(written == expected) << "the same segments on each side, in order";
        std::unique_ptr<ImageDecoder> reopened;
        ASSERT_EQ(factory.CreateDecoderFromFilename(original, reopened, FrameCheck::HeaderOnly),
                  ImagingStatus::Ok)
            << "opens again as its source did";
        // The size read back must be the fixture's 40 × 24, taken from the frame header behind
        // every carried segment.
        EXPECT_EQ(reopened->Width(), fixture.width);
        EXPECT_EQ(reopened->Height(), fixture.height);
    }
}

// What describes the source's encoding is the encoder's to write: the saved RGB file has its own
// JFIF segment alone, first, and no Adobe segment, whose colour transform, copied from a CMYK source,
// would tell readers that trust it before JFIF to take the YCbCr samples for RGB.
TEST(EncoderRoundTrip, JpegLeavesOutTheSegmentsThatDescribeTheSourcesEncoding)
{
    ScratchFolder folder;
    // True when the segment has the marker and its payload begins with the signature's bytes.
    // "JFIF\0" is given an explicit length of 5, because a string_view made from the literal alone
    // would stop at the NUL.
    const auto startsWith =
        [](const testing::JpegSegment& segment, uint8_t marker, std::string_view signature)
    {
        return segment.marker == marker && segment.payload.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), segment.payload.begin());
    };
    const struct
    {
        const char* name;
        int components;
    } cases[] = {{"an RGB source with its JFIF segment", 3}, {"a CMYK source with its Adobe segment", 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string original = folder.File("photo.jpg");
        testing::JpegFixture fixture;
        fixture.width = 40;
        fixture.height = 24;
        // Three components give an RGB source with JFIF. Four give a CMYK source carrying an APP14
        // segment, as the precondition below checks.
        fixture.components = c.components;
        testing::WriteJpeg(original, fixture);
        testing::AddMetadata(original, {});
        const std::string workingCopy = folder.File("working-copy");
        std::filesystem::copy_file(original, workingCopy, std::filesystem::copy_options::overwrite_existing);
        const std::vector<testing::JpegSegment> source =
            testing::ReadJpegSegments(testing::ReadBytes(workingCopy));
        // The source must carry the segment describing its own encoding: JFIF in APP0 for 3
        // components, or the APP14 signature for 4. Otherwise the checks after the save would
        // prove nothing.
        ASSERT_TRUE(std::any_of(source.begin(), source.end(),
                                [&](const testing::JpegSegment& segment)
                                {
                                    return c.components == 4
                                               ? startsWith(segment, 0xEE, "Adobe")
                                               : startsWith(segment, 0xE0, std::string_view("JFIF\0", 5));
                                }));

        ASSERT_EQ(
            WriteOver(original, workingCopy, {ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, {}, {}}),
            ImagingStatus::Ok);

        const std::vector<testing::JpegSegment> written =
            testing::ReadJpegSegments(testing::ReadBytes(original));
        ASSERT_FALSE(written.empty());
        // The saved file's very first segment must be the encoder's JFIF APP0.
        EXPECT_TRUE(startsWith(written.front(), 0xE0, std::string_view("JFIF\0", 5)))
            << "the encoder's JFIF first";
        // Counting on "JFIF" without its NUL, a count of one shows the source's JFIF was not
        // carried beside the encoder's.
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [&](const testing::JpegSegment& segment)
                                { return startsWith(segment, 0xE0, "JFIF"); }),
                  1);
        // No APP14 segment with the signature may remain, whichever source was saved.
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [&](const testing::JpegSegment& segment)
                                { return startsWith(segment, 0xEE, "Adobe"); }),
                  0);
        // The EXIF must still match, so dropping the encoding segments did not drop the metadata
        // with them.
        EXPECT_EQ(Snapshot(original).exif, Snapshot(workingCopy).exif) << "the metadata kept";
    }
}

// A Save keeps the density of the source's JFIF segment, each axis its own, and writes it in dots
// per inch.
TEST(EncoderRoundTrip, JpegKeepsItsJfifDensity)
{
    // The JFIF density: a unit (1 for dots per inch, 2 for dots per cm) and one value per axis.
    struct Density
    {
        uint8_t unit;
        uint16_t x;
        uint16_t y;
        bool operator==(const Density&) const = default;
    };
    // Dots per cm are written as dots per inch, rounded to the nearest whole: 28 × 2.54 = 71.12
    // gives 71, 38 × 2.54 = 96.52 gives 97, and 118 × 2.54 = 299.72 gives 300. The last case
    // checks that unequal axes stay apart.
    const struct
    {
        const char* name;
        Density source;
        Density written;
    } cases[] = {
        {"72 dpi", {1, 72, 72}, {1, 72, 72}},
        {"96 dpi", {1, 96, 96}, {1, 96, 96}},
        {"300 dpi", {1, 300, 300}, {1, 300, 300}},
        {"28 dots per cm", {2, 28, 28}, {1, 71, 71}},
        {"38 dots per cm", {2, 38, 38}, {1, 97, 97}},
        {"118 dots per cm", {2, 118, 118}, {1, 300, 300}},
        {"300 × 150 dpi", {1, 300, 150}, {1, 300, 150}},
    };
    for (const auto& densityCase : cases)
    {
        SCOPED_TRACE(densityCase.name);
        ScratchFolder folder;
        const std::string original = folder.File("photo.jpg");
        testing::JpegFixture fixture;
        fixture.densityUnit = densityCase.source.unit;
        fixture.densityX = densityCase.source.x;
        fixture.densityY = densityCase.source.y;
        testing::WriteJpeg(original, fixture);
        const std::string workingCopy = CopyOf(folder, original);

        ASSERT_EQ(WriteOver(original, workingCopy, kJpegSave), ImagingStatus::Ok);

        const std::vector<testing::JpegSegment> written =
            testing::ReadJpegSegments(testing::ReadBytes(original));
        ASSERT_FALSE(written.empty());
        // A JFIF payload holds "JFIF\0", two version bytes, the unit at byte 7, and the big-endian
        // X and Y densities at bytes 8 to 11. The 14 bytes required also cover the two thumbnail
        // dimensions that follow.
        const std::vector<uint8_t>& jfif = written.front().payload;
        ASSERT_EQ(written.front().marker, 0xE0);
        ASSERT_GE(jfif.size(), 14u);
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(jfif.data()), 5),
                  std::string_view("JFIF\0", 5));
        const Density density{jfif[7], static_cast<uint16_t>(jfif[8] << 8 | jfif[9]),
                              static_cast<uint16_t>(jfif[10] << 8 | jfif[11])};
        EXPECT_EQ(density, densityCase.written)
            << "unit " << int{density.unit} << ", " << density.x << " × " << density.y;
    }
}

// The saved file's index names the first picture with its new length and the second, stored
// after it, at its new place.
void ExpectIndexPointsAtSecondPicture(const std::vector<uint8_t>& written, const std::vector<uint8_t>& second)
{
    // The first entry's size must be the file less the second picture, which puts the second
    // picture at the very end. Its entry, with the offset taken as a position in the whole file,
    // must reach exactly to the end and hold the second picture's bytes unchanged.
    const std::vector<testing::PictureEntry> pictures = testing::MultiPictureEntries(written);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].size, written.size() - second.size());
    ASSERT_EQ(pictures[1].offset + pictures[1].size, written.size());
    EXPECT_TRUE(std::equal(second.begin(), second.end(),
                           written.begin() + static_cast<std::ptrdiff_t>(pictures[1].offset)));
}

// Only the first multi-picture index counts, as readers take it: it is the one pointed at the
// further picture's new place, and another is carried as it is.
TEST(EncoderRoundTrip, JpegRepointsTheFirstMultiPictureIndexAlone)
{
    // Adds an extra APP2 segment, `stale`, and appends an 8 × 8 picture to the original. After the
    // save, `stale` must be unchanged and the index MultiPictureEntries reads must point at the
    // second picture.
    ScratchFolder folder;
    const std::string secondPicture = folder.File("preview.jpg");
    testing::WriteJpeg(secondPicture, {.width = 8, .height = 8});
    const std::vector<uint8_t> second = testing::ReadBytes(secondPicture);
    const std::string original = folder.File("photo.jpg");
    testing::WriteJpeg(original, {.width = 40, .height = 24});
    const testing::JpegSegment stale{0xE2, {'M', 'P', 'F', 0, 'I', 'I', '*', 0, 8, 0, 0, 0, 0, 0, 0, 0}};
    testing::InsertJpegSegments(original, {stale});
    testing::AddSecondPicture(original, second);
    const std::string workingCopy = CopyOf(folder, original);

    ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Jpeg, PixelFormat::Format24bppRGB, {}, {}}),
              ImagingStatus::Ok);

    const std::vector<uint8_t> written = testing::ReadBytes(original);
    ExpectIndexPointsAtSecondPicture(written, second);
    const std::vector<testing::JpegSegment> segments = testing::ReadJpegSegments(written);
    // JpegSegment == compares marker and payload, so `stale` must appear once, byte for byte.
    EXPECT_EQ(std::count(segments.begin(), segments.end(), stale), 1) << "the other carried as it was";
}

// Camera JPEGs keep their metadata segments byte for byte: a maker note whose offsets break
// when moved, extended XMP, IPTC, vendor segments, the comment, and further pictures behind the
// first with their index pointing at their new place.
TEST(EncoderRoundTrip, JpegKeepsCameraSegmentsByteForByte)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.jpg");
    const std::string secondPicture = folder.File("preview.jpg");
    testing::JpegFixture preview;
    preview.width = 8;
    preview.height = 8;
    testing::WriteJpeg(secondPicture, preview);
    const std::vector<uint8_t> second = testing::ReadBytes(secondPicture);
    testing::JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    fixture.icc = testing::MakeProfile(false);
    testing::WriteJpeg(original, fixture);
    // Camera segments go in after the base picture is written, then the preview is appended behind
    // it.
    testing::InsertJpegSegments(original, testing::CameraSegments());
    testing::AddSecondPicture(original, second);
    const std::string workingCopy = CopyOf(folder, original);

    ASSERT_EQ(WriteOver(original, workingCopy, kJpegSave), ImagingStatus::Ok);

    const std::vector<uint8_t> source = testing::ReadBytes(workingCopy);
    const std::vector<uint8_t> written = testing::ReadBytes(original);
    // Only carried segments are compared, since what the encoder writes anew differs between
    // source and saved file by design.
    std::vector<testing::JpegSegment> expected = SegmentsBesideTheEncoding(source);
    std::vector<testing::JpegSegment> kept = SegmentsBesideTheEncoding(written);
    // The counts must match first, so that removing the first segment of each list leaves the rest
    // lined up pair by pair.
    ASSERT_EQ(kept.size(), expected.size());
    // The index differs only where it points.
    ASSERT_EQ(kept[0].marker, 0xE2);
    // The index's bytes change with the new offsets, so it is dropped from both lists here and
    // checked by ExpectIndexPointsAtSecondPicture.
    kept.erase(kept.begin());
    expected.erase(expected.begin());
    EXPECT_TRUE(kept == expected);

    ExpectIndexPointsAtSecondPicture(written, second);

    std::unique_ptr<ImageDecoder> after;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    ASSERT_EQ(after->ColourContexts().size(), 1u);
    EXPECT_EQ(after->ColourContexts()[0].Bytes(), fixture.icc);
    const std::optional<MetadataValue> iso = after->QueryMetadata("/app1/ifd/exif/{ushort=34855}");
    ASSERT_TRUE(iso && std::holds_alternative<uint16_t>(*iso));
    EXPECT_EQ(std::get<uint16_t>(*iso), 400);
}

// An index that names the first image alone keeps naming it, with the new image's length.
TEST(EncoderRoundTrip, JpegIndexOfTheFirstPictureAloneIsKept)
{
    ScratchFolder folder;
    const std::string original = folder.File("photo.jpg");
    testing::JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    testing::WriteJpeg(original, fixture);
    // The precondition below checks that the source index's single entry is sized to the whole
    // file before the save.
    testing::AddIndexOfItselfAlone(original);
    const std::string workingCopy = CopyOf(folder, original);
    ASSERT_EQ(testing::MultiPictureEntries(testing::ReadBytes(original)).front().size,
              testing::ReadBytes(original).size());

    ASSERT_EQ(WriteOver(original, workingCopy, kJpegSave), ImagingStatus::Ok);
    const std::vector<uint8_t> written = testing::ReadBytes(original);
    // Expects one entry at offset 0 sized to the new file's length, so the save measures the new
    // picture instead of carrying the old size.
    const std::vector<testing::PictureEntry> pictures = testing::MultiPictureEntries(written);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].offset, 0u);
    EXPECT_EQ(pictures[0].size, written.size());
}

// The file is written either way, but the caller learns that metadata was left behind.
TEST(EncoderRoundTrip, MetadataThatCannotBeKeptHasItsOwnStatus)
{
    ScratchFolder folder;
    testing::JpegFixture jpeg;
    // Builds a JPEG with camera segments and a copy of itself appended as a second picture, whose
    // index points outside the file as the first case's name states.
    const auto jpegWithBrokenIndex = [&](const std::string& path)
    {
        testing::WriteJpeg(path, jpeg);
        testing::InsertJpegSegments(path, testing::CameraSegments());
        testing::AddSecondPicture(path, testing::ReadBytes(path), 1000000);
    };
    const struct
    {
        const char* name;
        ContainerFormat container;
        std::function<void(const std::string&)> make;
        // When true, the source file is gone before WriteRows; otherwise it is removed after
        // WriteRows and before Commit. Between them, the cases cover an encoder that reads the
        // source's metadata at either point.
        bool sourceRemovedBeforeRows;
    } cases[] = {
        {"JPEG index pointing outside the file", ContainerFormat::Jpeg, jpegWithBrokenIndex, false},
        {"JPEG source gone before the rows", ContainerFormat::Jpeg, jpegWithBrokenIndex, true},
        {"PNG source gone before the rows", ContainerFormat::Png,
         [](const std::string& path)
         {
             testing::WritePng(path, {});
             testing::AddMetadata(path, {});
         },
         true},
        {"PNG source gone before the commit of a TIFF", ContainerFormat::Tiff,
         [](const std::string& path)
         {
             testing::WritePng(path, {});
             testing::AddMetadata(path, {});
         },
         false},
    };
    for (const auto& metadataCase : cases)
    {
        SCOPED_TRACE(metadataCase.name);
        const std::string source = folder.File("source");
        const std::string target = folder.File("target");
        metadataCase.make(source);
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<ImageDecoder> decoder;
        // The decoder is opened on the source and stays alive through Commit while the file behind
        // it is removed.
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(source, decoder), ImagingStatus::Ok);
        const std::vector<uint8_t> pixels = ReadAllPixels(*decoder, PixelFormat::Format24bppRGB);
        std::unique_ptr<ImageEncoder> encoder;
        ASSERT_EQ(ImagingFactory().CreateEncoder(metadataCase.container, target, encoder), ImagingStatus::Ok);
        PixelFormat accepted{};
        ASSERT_EQ(encoder->SetSize(decoder->Width(), decoder->Height()), ImagingStatus::Ok);
        ASSERT_EQ(encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted), ImagingStatus::Ok);
        // CopyMetadataFrom still returns Ok here. The loss surfaces only at Commit, as
        // MetadataNotKept.
        ASSERT_EQ(encoder->CopyMetadataFrom(*decoder), ImagingStatus::Ok);
        if (metadataCase.sourceRemovedBeforeRows)
            std::filesystem::remove(source);
        ASSERT_EQ(encoder->WriteRows(PixelFormat::Format24bppRGB, decoder->Height(), decoder->Width() * 3,
                                     pixels.size(), pixels.data()),
                  ImagingStatus::Ok);
        // Removing a file that is already gone returns false without throwing, so this one line
        // serves both orders.
        std::filesystem::remove(source);
        // The status is MetadataNotKept rather than a failure, since the picture itself was
        // written.
        EXPECT_EQ(encoder->Commit(), ImagingStatus::MetadataNotKept);
        std::unique_ptr<ImageDecoder> written;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(target, written), ImagingStatus::Ok);
        // The saved file must decode to as many pixel bytes as were written, so the picture is
        // whole despite the lost metadata.
        EXPECT_EQ(ReadAllPixels(*written, PixelFormat::Format24bppRGB).size(), pixels.size());
    }
}

// Colour that changes from pixel to pixel survives the top quality; halved chroma resolution
// would smear it by a hundred levels.
TEST(EncoderRoundTrip, JpegAtFullQualityKeepsColourAtFullResolution)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.jpg");
    constexpr uint32_t kSide = 32;
    std::vector<uint8_t> rows(kSide * kSide * 3);
    // Byte i is channel i % 3 of pixel i / 3, at x = pixel % 32 and y = pixel / 32. For example,
    // byte 100 is pixel 33, so x 1, y 1, channel 1.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>(testing::PatternSample(static_cast<uint32_t>(i / 3 % kSide),
                                                              static_cast<uint32_t>(i / 3 / kSide),
                                                              static_cast<uint32_t>(i % 3), 255));
    std::unique_ptr<ImageEncoder> encoder;
    // The encoder is driven directly, with no source or metadata, so only the sampling of colour
    // is tested.
    ASSERT_EQ(ImagingFactory().CreateEncoder(ContainerFormat::Jpeg, path, encoder), ImagingStatus::Ok);
    PixelFormat accepted{};
    ASSERT_EQ(encoder->SetOption("ImageQuality", 1.0f), ImagingStatus::Ok);
    ASSERT_EQ(encoder->SetSize(kSide, kSide), ImagingStatus::Ok);
    ASSERT_EQ(encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted), ImagingStatus::Ok);
    ASSERT_EQ(encoder->WriteRows(PixelFormat::Format24bppRGB, kSide, kSide * 3, rows.size(), rows.data()),
              ImagingStatus::Ok);
    ASSERT_EQ(encoder->Commit(), ImagingStatus::Ok);

    std::unique_ptr<ImageDecoder> written;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, written), ImagingStatus::Ok);
    const std::vector<uint8_t> pixels = ReadAllPixels(*written, PixelFormat::Format24bppRGB);
    int worst = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        worst = std::max(worst, std::abs(pixels[i] - rows[i]));
    // Four levels is the allowed quantisation error; colour smeared across neighbouring pixels
    // would go far past it.
    EXPECT_LE(worst, 4);
}

// Saves each PNG grey and RGB depth in its matching pixel format, with a profile of its own colour
// space at 240 dpi, and compares the result with the source.
TEST(EncoderRoundTrip, PngKeepsEightAndSixteenBitGrayAndRgbWithProfileAndMetadata)
{
    const struct
    {
        int colourType;
        int bitDepth;
        PixelFormat format;
    } cases[] = {
        {PNG_COLOR_TYPE_GRAY, 8, PixelFormat::Format8bppGray},
        {PNG_COLOR_TYPE_GRAY, 16, PixelFormat::Format16bppGray},
        {PNG_COLOR_TYPE_RGB, 8, PixelFormat::Format24bppRGB},
        {PNG_COLOR_TYPE_RGB, 16, PixelFormat::Format48bppRGB},
    };
    for (const auto& pngCase : cases)
    {
        SCOPED_TRACE(DescribePixelFormat(pngCase.format).name);
        ScratchFolder folder;
        const std::string original = folder.File("image.png");
        testing::PngFixture fixture;
        fixture.colourType = pngCase.colourType;
        fixture.bitDepth = pngCase.bitDepth;
        fixture.dpi = 240;
        const bool gray = pngCase.colourType == PNG_COLOR_TYPE_GRAY;
        // Grey cases get a grey profile. A profile of another colour space than the written pixels
        // is dropped, which would fail the one-context check below.
        fixture.icc = testing::MakeProfile(gray);
        testing::WritePng(original, fixture);
        testing::AddMetadata(original, {});
        const std::string workingCopy = CopyOf(folder, original);
        ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Png, pngCase.format, {}, {}}),
                  ImagingStatus::Ok);
        std::unique_ptr<ImageDecoder> before;
        std::unique_ptr<ImageDecoder> after;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(workingCopy, before), ImagingStatus::Ok);
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
        EXPECT_EQ(after->GetPixelFormat(), pngCase.format);
        EXPECT_EQ(ReadAllPixels(*after, pngCase.format), ReadAllPixels(*before, pngCase.format));
        // PNG stores density per metre. 240 dpi is 9,448.8 per metre, stored as 9,449, which reads
        // back as about 240.005, hence the 0.01 tolerance.
        EXPECT_NEAR(after->GetResolution().dpiX, 240, 0.01);
        ASSERT_EQ(after->ColourContexts().size(), 1u);
        EXPECT_EQ(after->ColourContexts()[0].Bytes(), fixture.icc);
        const MetadataSnapshot expected = Snapshot(workingCopy);
        const MetadataSnapshot written = Snapshot(original);
        EXPECT_FALSE(expected.exif.empty());
        EXPECT_EQ(written.exif, expected.exif);
        EXPECT_EQ(written.iptc, expected.iptc);
        EXPECT_EQ(written.xmp, expected.xmp);
    }
}

// The colour description and the texts of a PNG survive writing; with a profile written, sRGB
// gives way to it, as the format allows only one of the two.
TEST(EncoderRoundTrip, PngKeepsItsColourDescriptionAndTexts)
{
    for (const bool withProfile : {false, true})
    {
        SCOPED_TRACE(withProfile ? "with a profile" : "without a profile");
        ScratchFolder folder;
        const std::string original = folder.File("image.png");
        testing::PngFixture fixture;
        fixture.colourChunks = true;
        fixture.texts = true;
        testing::WritePng(original, fixture);
        const std::string workingCopy = CopyOf(folder, original);
        // The profile is offered only in the second pass, as an extra colour context ahead of the
        // source's.
        const std::vector<ColourContext> profile{ColourContext(testing::MakeProfile(false))};
        ASSERT_EQ(WriteOver(original, workingCopy,
                            {ContainerFormat::Png,
                             PixelFormat::Format24bppRGB,
                             {},
                             withProfile ? profile : std::vector<ColourContext>{}}),
                  ImagingStatus::Ok);

        // Keeps only gamma, chromaticities and the three text chunk types, plus sRGB when no
        // profile is written. The same filter applied to source and saved file compares exactly
        // what must survive.
        const auto carried = [&](const std::vector<uint8_t>& png)
        {
            std::vector<testing::PngChunk> chunks = testing::PngChunksOf(png);
            std::erase_if(chunks,
                          [&](const testing::PngChunk& chunk)
                          {
                              return chunk.type != "gAMA" && chunk.type != "cHRM" && chunk.type != "tEXt" &&
                                     chunk.type != "zTXt" && chunk.type != "iTXt" &&
                                     (chunk.type != "sRGB" || withProfile);
                          });
            return chunks;
        };
        const std::vector<testing::PngChunk> expected = carried(testing::ReadBytes(workingCopy));
        // With a profile, sRGB is filtered out of the source too, so one chunk fewer is expected:
        // 6 becomes 5.
        EXPECT_EQ(expected.size(), withProfile ? 5u : 6u);
        EXPECT_TRUE(carried(testing::ReadBytes(original)) == expected);
        const std::vector<testing::PngChunk> written = testing::PngChunksOf(testing::ReadBytes(original));
        // This counts all chunks, not the filtered ones. With a profile, the saved file must hold
        // no sRGB at all.
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [](const testing::PngChunk& chunk) { return chunk.type == "sRGB"; }),
                  withProfile ? 0 : 1);
    }
}

// Copies the view's bytes, embedded NULs included, which is why callers pass sv literals rather
// than plain string literals.
std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Compresses the text with zlib. compressBound sizes the buffer for the worst case, compress sets
// `length` to the bytes it used, and the vector is trimmed to that.
std::vector<uint8_t> Deflated(std::string_view text)
{
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> deflated(length);
    compress(deflated.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
             static_cast<uLong>(text.size()));
    deflated.resize(length);
    return deflated;
}

// Each chunk of a PNG goes over as it was, in its place before or after the image data, unless it
// describes the stored samples: what describes the written ones is written anew, what describes
// the source's goes where their layout changed, and chunks that depend on the image data without
// the writer knowing them are left out, as the format's rules for editors ask.
TEST(EncoderRoundTrip, PngSaveKeepsEveryChunkItDoesNotRewrite)
{
    using namespace std::string_view_literals;
    // What a save must do with a chunk: carry it unchanged, leave it out, or write a new chunk of
    // the same type and size on the same side.
    enum class Fate
    {
        Kept,
        Dropped,
        Rewritten,
    };
    // An iTXt in the PNG layout: keyword, compression flag 1 with method 0, language tag,
    // translated keyword, then the deflated text.
    std::vector<uint8_t> languageText = Bytes("Title\0\1\0de\0Titel\0"sv);
    const std::vector<uint8_t> deflatedTitle = Deflated("Hafen in der Abenddaemmerung");
    languageText.insert(languageText.end(), deflatedTitle.begin(), deflatedTitle.end());
    // An uncompressed iTXt with the XMP keyword and empty language fields, followed by the packet.
    std::vector<uint8_t> xmp = Bytes("XML:com.adobe.xmp\0\0\0\0\0"sv);
    const std::vector<uint8_t> packet = Bytes("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    xmp.insert(xmp.end(), packet.begin(), packet.end());
    // In PNG naming, the case of a chunk type's fourth letter marks whether it is safe to copy.
    // Lowercase prVt is kept and uppercase prVT is left out, in both layouts.
    const struct
    {
        const char* name;
        testing::PngChunk chunk;
        bool afterData;
        Fate sameLayout;    // saved as the source's 8-bit RGB
        Fate changedLayout; // saved as 16-bit RGB
    } cases[] = {
        {"significant bits", {"sBIT", {5, 6, 5}}, false, Fate::Kept, Fate::Dropped},
        {"suggested palette", {"PLTE", {1, 2, 3, 4, 5, 6}}, false, Fate::Dropped, Fate::Dropped},
        {"background", {"bKGD", {0, 10, 0, 20, 0, 30}}, false, Fate::Kept, Fate::Rewritten},
        {"international text with a language", {"iTXt", languageText}, false, Fate::Kept, Fate::Kept},
        {"XMP", {"iTXt", xmp}, false, Fate::Kept, Fate::Kept},
        {"EXIF", {"eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0}}, false, Fate::Kept, Fate::Kept},
        {"private, safe to copy", {"prVt", {1, 2, 3}}, false, Fate::Kept, Fate::Kept},
        {"private, unsafe to copy", {"prVT", {4, 5, 6}}, false, Fate::Dropped, Fate::Dropped},
        {"palette histogram", {"hIST", {0, 1, 0, 2}}, false, Fate::Dropped, Fate::Dropped},
        {"suggested palette by frequency",
         {"sPLT", {'s', 0, 8, 1, 2, 3, 4, 0, 5}},
         false,
         Fate::Dropped,
         Fate::Dropped},
        {"transparent colour", {"tRNS", {0, 1, 0, 2, 0, 3}}, false, Fate::Dropped, Fate::Dropped},
        {"time of the last change",
         {"tIME", {0x07, 0xD1, 1, 2, 3, 4, 5}},
         false,
         Fate::Rewritten,
         Fate::Rewritten},
        {"text after the image data", {"tEXt", Bytes("Note\0after"sv)}, true, Fate::Kept, Fate::Kept},
        {"private after the image data", {"prVt", {7, 8}}, true, Fate::Kept, Fate::Kept},
        {"gamma after the image data, out of place",
         {"gAMA", {0, 0, 0xB1, 0x8F}},
         true,
         Fate::Dropped,
         Fate::Dropped},
    };
    ScratchFolder folder;
    const std::string original = folder.File("image.png");
    testing::PngFixture fixture;
    fixture.icc = testing::MakeProfile(false);
    fixture.dpi = 300;
    fixture.texts = true; // tEXt and zTXt before the image data, iTXt with a language after it
    testing::WritePng(original, fixture);
    std::vector<testing::PngChunk> chunks = testing::PngChunksOf(testing::ReadBytes(original));
    // Splits the fixture's chunks around the run of IDAT chunks. `before` runs from after IHDR up
    // to the first IDAT, and `after` from past the last IDAT up to IEND. Each case chunk is then
    // appended to its side.
    const auto data =
        std::find_if(chunks.begin(), chunks.end(), [](const auto& chunk) { return chunk.type == "IDAT"; });
    const auto dataEnd =
        std::find_if(data, chunks.end(), [](const auto& chunk) { return chunk.type != "IDAT"; });
    std::vector<testing::PngChunk> before(chunks.begin() + 1, data);
    std::vector<testing::PngChunk> after(dataEnd, chunks.end() - 1);
    for (const auto& c : cases)
        (c.afterData ? after : before).push_back(c.chunk);
    // Reassembles the source as IHDR, the enlarged before side, the unchanged IDATs, the after
    // side and IEND.
    std::vector<testing::PngChunk> source{chunks.front()};
    source.insert(source.end(), before.begin(), before.end());
    source.insert(source.end(), data, dataEnd);
    source.insert(source.end(), after.begin(), after.end());
    source.push_back(chunks.back());
    // Chunks the fixture's writer put there, which no edit changes.
    const std::vector<std::string> fixtureKept{"iCCP", "tEXt", "zTXt", "iTXt"};

    for (const bool changedLayout : {false, true})
    {
        SCOPED_TRACE(changedLayout ? "saved as 16-bit RGB" : "saved as 8-bit RGB");
        // Each pass rewrites the original from the assembled chunks, because the previous pass
        // saved over it.
        testing::WriteBytes(original, testing::PngOfChunks(source));
        // The previous pass removed its working copy at the end, so CopyOf can write it again in
        // the same folder.
        const std::string workingCopy = CopyOf(folder, original);
        const PixelFormat format = changedLayout ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
        ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Png, format, {}, {}}),
                  ImagingStatus::Ok);
        const std::vector<testing::PngChunk> written = testing::PngChunksOf(testing::ReadBytes(original));
        const auto writtenData = std::find_if(written.begin(), written.end(),
                                              [](const auto& chunk) { return chunk.type == "IDAT"; });
        // The saved file is split at its first IDAT. Everything from there on counts as after,
        // including the IDATs, which match no case chunk.
        ASSERT_NE(writtenData, written.end());
        const std::vector<testing::PngChunk> writtenBefore(written.begin(), writtenData);
        const std::vector<testing::PngChunk> writtenAfter(writtenData, written.end());
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::vector<testing::PngChunk>& side = c.afterData ? writtenAfter : writtenBefore;
            const Fate fate = changedLayout ? c.changedLayout : c.sameLayout;
            // A kept chunk must appear exactly once in the whole file, and any other chunk not at
            // all. The second count places a kept chunk on its own side of the image data.
            EXPECT_EQ(std::count(written.begin(), written.end(), c.chunk), fate == Fate::Kept ? 1 : 0);
            EXPECT_EQ(std::count(side.begin(), side.end(), c.chunk), fate == Fate::Kept ? 1 : 0);
            if (fate == Fate::Rewritten)
            {
                // A rewritten chunk has new content, so only its type and size are matched on its
                // side. For example, bKGD for 16-bit RGB is again six bytes.
                EXPECT_TRUE(std::any_of(side.begin(), side.end(),
                                        [&](const auto& chunk) {
                                            return chunk.type == c.chunk.type &&
                                                   chunk.data.size() == c.chunk.data.size();
                                        }));
            }
        }
        // Kept chunks keep their order too.
        const auto keptOf = [&](const std::vector<testing::PngChunk>& file)
        {
            std::vector<testing::PngChunk> kept;
            for (const testing::PngChunk& chunk : file)
                if (std::find(fixtureKept.begin(), fixtureKept.end(), chunk.type) != fixtureKept.end() ||
                    std::any_of(std::begin(cases), std::end(cases),
                                [&](const auto& c) {
                                    return c.chunk == chunk &&
                                           (changedLayout ? c.changedLayout : c.sameLayout) == Fate::Kept;
                                }))
                    kept.push_back(chunk);
            return kept;
        };
        EXPECT_TRUE(keptOf(written) == keptOf(source));
        // The source counts seven chunks of the fixture's types (its iCCP, tEXt, zTXt and iTXt,
        // the two iTXt cases and the text after the data). Adding sBIT, bKGD, eXIf and the two
        // prVt makes 12. With a changed layout, sBIT and bKGD drop out, leaving 10.
        EXPECT_EQ(keptOf(source).size(), changedLayout ? 10u : 12u)
            << "bKGD and sBIT go where the layout changed";
        std::unique_ptr<ImageDecoder> after;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
        EXPECT_EQ(after->GetPixelFormat(), format);
        // The fixture's 300 dpi must come back through the new file.
        EXPECT_NEAR(after->GetResolution().dpiX, 300, 0.01);
        std::filesystem::remove(workingCopy);
    }
}

// Private chunks are carried whatever they weigh together, within what a codec may hold: here
// more than any one metadata chunk may inflate to.
TEST(EncoderRoundTrip, PngSaveKeepsPrivateChunksBeyondTheMetadataChunkBound)
{
    ScratchFolder folder;
    const std::string original = folder.File("image.png");
    testing::WritePng(original, {});
    std::vector<testing::PngChunk> chunks = testing::PngChunksOf(testing::ReadBytes(original));
    // Inserts 100 chunks of 1,024 bytes right after IHDR, 102,400 bytes in all. With maxChunkBytes
    // at 65,536, their total is past the bound though each chunk is under it.
    const testing::PngChunk privateChunk{"prVt", std::vector<uint8_t>(1024, 7)};
    chunks.insert(chunks.begin() + 1, 100, privateChunk);
    testing::WriteBytes(original, testing::PngOfChunks(chunks));
    const std::string workingCopy = CopyOf(folder, original);
    ImagingLimits limits;
    limits.maxChunkBytes = 64 * 1024;
    ASSERT_EQ(
        WriteOver(original, workingCopy, {ContainerFormat::Png, PixelFormat::Format24bppRGB, {}, {}}, limits),
        ImagingStatus::Ok);
    const std::vector<testing::PngChunk> written = testing::PngChunksOf(testing::ReadBytes(original));
    // All 100 private chunks must survive unchanged.
    EXPECT_EQ(std::count(written.begin(), written.end(), privateChunk), 100);
}

// A palette image is written as RGB: its background becomes the palette entry it named.
TEST(EncoderRoundTrip, PngBackgroundOfAPaletteImageBecomesItsColour)
{
    ScratchFolder folder;
    const std::string original = folder.File("image.png");
    testing::PngFixture fixture;
    fixture.colourType = PNG_COLOR_TYPE_PALETTE;
    testing::WritePng(original, fixture);
    std::vector<testing::PngChunk> chunks = testing::PngChunksOf(testing::ReadBytes(original));
    const auto data =
        std::find_if(chunks.begin(), chunks.end(), [](const auto& chunk) { return chunk.type == "IDAT"; });
    chunks.insert(data, {"bKGD", {3}}); // the fixture's fourth entry: 10, 20, 30
    testing::WriteBytes(original, testing::PngOfChunks(chunks));
    const std::string workingCopy = CopyOf(folder, original);
    ASSERT_EQ(WriteOver(original, workingCopy, {ContainerFormat::Png, PixelFormat::Format24bppRGB, {}, {}}),
              ImagingStatus::Ok);
    const std::vector<testing::PngChunk> written = testing::PngChunksOf(testing::ReadBytes(original));
    // The palette entry bKGD named, written as three 16-bit samples for RGB, with each 8-bit value
    // in the low byte.
    const testing::PngChunk background{"bKGD", {0, 10, 0, 20, 0, 30}};
    EXPECT_EQ(std::count(written.begin(), written.end(), background), 1);
    // The saved file holds no PLTE, since its pixels are written as RGB.
    EXPECT_EQ(
        std::count_if(written.begin(), written.end(), [](const auto& chunk) { return chunk.type == "PLTE"; }),
        0);
}

// A profile for another colour space than the written pixels would misdescribe them.
TEST(EncoderRoundTrip, ProfileOfAnotherColourSpaceIsDropped)
{
    ScratchFolder folder;
    const std::string original = folder.File("image.tif");
    testing::WriteTiff(original, {});
    const std::string workingCopy = CopyOf(folder, original);
    // A grey profile, offered to both saves below as an extra context.
    const ColourContext gray(testing::MakeProfile(true));
    ASSERT_EQ(
        WriteOver(original, workingCopy, {ContainerFormat::Tiff, PixelFormat::Format24bppRGB, {}, {gray}}),
        ImagingStatus::Ok);
    std::unique_ptr<ImageDecoder> after;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    // Saved as RGB, the file keeps no colour context, because the grey profile does not describe
    // RGB pixels.
    EXPECT_TRUE(after->ColourContexts().empty());

    // Makes the same offer with grey pixels. The working copy is unchanged, so this save starts
    // from the same source.
    ASSERT_EQ(
        WriteOver(original, workingCopy, {ContainerFormat::Tiff, PixelFormat::Format8bppGray, {}, {gray}}),
        ImagingStatus::Ok);
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    ASSERT_EQ(after->ColourContexts().size(), 1u);
    // The kept context must equal the grey profile that was offered.
    EXPECT_EQ(after->ColourContexts()[0], gray);
}

TEST(EncoderRoundTrip, FormatsTheContainerLacksAreNegotiatedAndConverted)
{
    ScratchFolder folder;
    const std::string original = folder.File("image.jpg");
    testing::JpegFixture fixture;
    fixture.components = 1;
    testing::WriteJpeg(original, fixture);
    std::unique_ptr<ImageEncoder> encoder;
    ASSERT_EQ(ImagingFactory().CreateEncoder(ContainerFormat::Jpeg, original, encoder), ImagingStatus::Ok);
    // A JPEG encoder asked for 16-bit grey sets `accepted` to 8-bit grey, the format it will
    // store, yet still takes rows in the requested format.
    PixelFormat accepted = PixelFormat::Format16bppGray;
    ASSERT_EQ(encoder->SetPixelFormat(PixelFormat::Format16bppGray, accepted), ImagingStatus::Ok);
    EXPECT_EQ(accepted, PixelFormat::Format8bppGray);
    ASSERT_EQ(encoder->SetSize(8, 2), ImagingStatus::Ok);
    // Eight 16-bit pixels per row give a stride of 16 bytes and 32 bytes for two rows. 0x8080
    // reads the same in either byte order, and converted to 8 bits it is checked against 0x80
    // within one level.
    std::vector<uint16_t> rows(16, 0x8080);
    ASSERT_EQ(
        encoder->WriteRows(PixelFormat::Format16bppGray, 2, 16, 32, reinterpret_cast<uint8_t*>(rows.data())),
        ImagingStatus::Ok);
    ASSERT_EQ(encoder->Commit(), ImagingStatus::Ok);
    std::unique_ptr<ImageDecoder> after;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(original, after), ImagingStatus::Ok);
    EXPECT_EQ(after->GetPixelFormat(), PixelFormat::Format8bppGray);
    const std::vector<uint8_t> pixels = ReadAllPixels(*after, PixelFormat::Format8bppGray);
    for (const uint8_t value : pixels)
        EXPECT_NEAR(value, 0x80, 1);
}

TEST(EncoderRoundTrip, OptionsAreCheckedByNameTypeAndValue)
{
    ScratchFolder folder;
    const std::string tiffPath = folder.File("image.tif");
    const std::string jpegPath = folder.File("image.jpg");
    std::unique_ptr<ImageEncoder> tiff;
    std::unique_ptr<ImageEncoder> jpeg;
    ASSERT_EQ(ImagingFactory().CreateEncoder(ContainerFormat::Tiff, tiffPath, tiff), ImagingStatus::Ok);
    ASSERT_EQ(ImagingFactory().CreateEncoder(ContainerFormat::Jpeg, jpegPath, jpeg), ImagingStatus::Ok);
    // TiffCompressionMethod takes a uint8_t from a fixed set. 4 is accepted, 2 of the same type is
    // refused, and a float of an accepted value is refused on its type alone.
    EXPECT_EQ(tiff->SetOption("TiffCompressionMethod", uint8_t{4}), ImagingStatus::Ok);
    EXPECT_EQ(tiff->SetOption("TiffCompressionMethod", 4.0f), ImagingStatus::InvalidArgument);
    EXPECT_EQ(tiff->SetOption("TiffCompressionMethod", uint8_t{2}), ImagingStatus::InvalidArgument);
    // ImageQuality belongs to JPEG: the TIFF encoder refuses it, and the JPEG encoder takes a
    // float up to 1.0 only.
    EXPECT_EQ(tiff->SetOption("ImageQuality", 1.0f), ImagingStatus::InvalidArgument);
    EXPECT_EQ(jpeg->SetOption("ImageQuality", 1.0f), ImagingStatus::Ok);
    EXPECT_EQ(jpeg->SetOption("ImageQuality", 1.5f), ImagingStatus::InvalidArgument);
    EXPECT_EQ(jpeg->SetOption("ImageQuality", uint8_t{1}), ImagingStatus::InvalidArgument);
    // An unknown option name gets the same status as a bad type or value.
    EXPECT_EQ(jpeg->SetOption("Quality", 1.0f), ImagingStatus::InvalidArgument);
    // A width of 32,768 is refused as out of range before any pixel is written.
    EXPECT_EQ(jpeg->SetSize(32768, 10), ImagingStatus::SizeOutOfRange);
}

} // namespace
} // namespace imaging
