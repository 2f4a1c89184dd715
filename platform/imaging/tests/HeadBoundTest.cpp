// What an open reads of a file's header, however much the header holds: segment, chunk and tag data
// the decode does not use is skipped unread, what the window's thread reads of a TIFF is bounded per
// file, and a stop ends the load's walks. Reads are counted, not timed.
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/HeadBudget.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegRowSource.h"
#include "platform/imaging/TiffHead.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/OpenInChild.h"
#include "platform/imaging/tests/ReadCounter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace imaging
{
namespace
{

using testing::ScratchFolder;

constexpr uint32_t kLargestChunk = 0x7FFFFFFF;

ImagingStatus Open(const std::string& path, FrameCheck check, const ImagingLimits& limits = {},
                   const StopQuery& stop = {}, std::unique_ptr<ImageDecoder>* opened = nullptr)
{
    std::unique_ptr<ImageDecoder> decoder;
    const ImagingStatus status = ImageDecoder::Open(path, limits, decoder, check, stop);
    if (opened != nullptr)
        *opened = std::move(decoder);
    return status;
}

// Every row of the open decoder, as the load reads them.
ImagingStatus ReadAll(ImageDecoder& decoder)
{
    const PixelRect whole{0, 0, int32_t(decoder.Width()), int32_t(decoder.Height())};
    return decoder.ReadUpright(whole, PixelFormat::Format24bppRGB, [](const UprightRun&) { return true; });
}

testing::PngFixture ProfiledPng()
{
    testing::PngFixture png;
    png.width = 64;
    png.height = 64;
    png.icc = testing::MakeProfile(false);
    png.dpi = 300;
    return png;
}

// Four chunks of 2^31 - 1 bytes before the image data: neither open reads them, and the profile and
// resolution after them are still read; every row reads.
TEST(HeadBound, PngChunksTheDecodeDoesNotUseAreSkippedUnread)
{
    ScratchFolder folder;
    const std::string path = folder.File("chunks.png");
    const testing::PngFixture png = ProfiledPng();
    testing::WritePngWithLargePrivateChunks(path, png, 4, kLargestChunk);
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
        const testing::ReadCounter reads;
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
        ASSERT_EQ(decoder->ColourContexts().size(), 1u);
        EXPECT_EQ(decoder->ColourContexts().front().Bytes(), png.icc);
        EXPECT_NEAR(decoder->GetResolution().dpiX, 300, 0.1);
        EXPECT_EQ(ReadAll(*decoder), ImagingStatus::Ok);
        EXPECT_LE(reads.Bytes(), 1u << 20);
    }
}

// What a walk reads of a PNG's chunks before its image data: their headers, one read for each
// and none of the data it skips, and the chunks the decode uses.
TEST(HeadBound, APngWithThousandsOfPrivateChunksOpensWithItsPixels)
{
    ScratchFolder folder;
    const std::string plain = folder.File("plain.png");
    const std::string path = folder.File("chunks.png");
    testing::WritePng(plain, ProfiledPng());
    constexpr uint32_t kChunks = 5000;
    testing::WritePngWithLargePrivateChunks(path, ProfiledPng(), kChunks, 16 * 1024);
    std::unique_ptr<ImageDecoder> expected;
    ASSERT_EQ(Open(plain, FrameCheck::Prove, {}, {}, &expected), ImagingStatus::Ok);
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
        std::unique_ptr<ImageDecoder> decoder;
        {
            const testing::ReadCounter reads;
            ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
            EXPECT_LE(reads.Bytes(), 1u << 20);
            EXPECT_LE(reads.Calls(), kChunks + 100);
        }
        ASSERT_EQ(decoder->ColourContexts().size(), 1u);
        EXPECT_NEAR(decoder->GetResolution().dpiX, 300, 0.1);
        const PixelRect whole{0, 0, 64, 64};
        std::vector<uint8_t> pixels(64 * 64 * 3);
        std::vector<uint8_t> expectedPixels(pixels.size());
        ASSERT_EQ(
            decoder->CopyPixels(whole, PixelFormat::Format24bppRGB, 64 * 3, pixels.size(), pixels.data()),
            ImagingStatus::Ok);
        ASSERT_EQ(expected->CopyPixels(whole, PixelFormat::Format24bppRGB, 64 * 3, expectedPixels.size(),
                                       expectedPixels.data()),
                  ImagingStatus::Ok);
        EXPECT_TRUE(pixels == expectedPixels);
    }
}

// A header-only open, the window's, reads no more than the head's bound and passes no more than
// its count of chunks: a file whose image data lies further is described from its header, and the
// chunks past that point (here the profile and resolution) are the load's to read. The load walks
// them all and opens the file whole.
TEST(HeadBound, AHeaderOnlyOpenOfAPngStopsAtItsBoundAndTheLoadWalksOn)
{
    ScratchFolder folder;
    const std::string path = folder.File("chunks.png");
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 256 * 1024;
    const struct
    {
        const char* name;
        uint32_t chunks;
        uint32_t chunkBytes;
        int colourType;
        bool headerSeesAll;
    } cases[] = {
        {"a few chunks of the largest size", 4, kLargestChunk, 2, true},
        {"chunks of more bytes than the bound", 100, 1 << 20, 2, true},
        {"small chunks of more bytes than the bound", 40000, 10, 2, false},
        {"more empty chunks than the count", 20000, 0, 2, false},
        {"a palette image whose palette lies past the bound", 40000, 10, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::PngFixture png = ProfiledPng();
        png.colourType = c.colourType;
        testing::WritePngWithLargePrivateChunks(path, png, c.chunks, c.chunkBytes);
        std::unique_ptr<ImageDecoder> header;
        {
            const testing::ReadCounter reads;
            ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, smallHead, {}, &header), ImagingStatus::Ok);
            EXPECT_LE(reads.Bytes(), smallHead.maxStreamHeadBytes);
        }
        std::unique_ptr<ImageDecoder> load;
        ASSERT_EQ(Open(path, FrameCheck::Prove, smallHead, {}, &load), ImagingStatus::Ok);
        EXPECT_EQ(header->Width(), 64u);
        EXPECT_EQ(header->GetPixelFormat(), load->GetPixelFormat());
        EXPECT_EQ(header->ColourContexts().size(), c.headerSeesAll ? 1u : 0u);
        EXPECT_EQ(load->ColourContexts().size(), 1u);
        EXPECT_NEAR(load->GetResolution().dpiX, 300, 0.1);
        EXPECT_EQ(ReadAll(*load), ImagingStatus::Ok);
        EXPECT_EQ(ReadAll(*header), c.headerSeesAll ? ImagingStatus::Ok : ImagingStatus::Failed);
    }
}

// A profile chunk larger than the head may hold is left out, as libpng leaves out one larger than
// it may inflate: the image opens without it, in both opens alike.
TEST(HeadBound, APngProfilePastTheHeadsBoundIsLeftOut)
{
    ScratchFolder folder;
    const std::string path = folder.File("profile.png");
    testing::WritePng(path, {});
    std::vector<testing::PngChunk> chunks = testing::PngChunksOf(testing::ReadBytes(path));
    chunks.insert(chunks.begin() + 1, {"iCCP", std::vector<uint8_t>(100 * 1024, 'x')});
    testing::WriteBytes(path, testing::PngOfChunks(chunks));
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, check, smallHead, {}, &decoder), ImagingStatus::Ok);
        EXPECT_TRUE(decoder->ColourContexts().empty());
        EXPECT_EQ(ReadAll(*decoder), ImagingStatus::Ok);
    }
}

TEST(HeadBound, APngOfAnUnknownCriticalChunkOrNoImageDataIsRefusedUnread)
{
    ScratchFolder folder;
    const std::string path = folder.File("odd.png");
    testing::WritePng(path, ProfiledPng());
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    constexpr size_t kAfterHeader = 8 + 12 + 13;
    // An upper-case first letter: critical. Its declared data is not there to read.
    const std::vector<uint8_t> critical{0x7F, 0xFF, 0xFF, 0xFF, 'C', 'r', 'I', 't'};
    std::vector<uint8_t> unknown = bytes;
    unknown.insert(unknown.begin() + kAfterHeader, critical.begin(), critical.end());
    const std::vector<uint8_t> end{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::vector<uint8_t> endFirst(bytes.begin(), bytes.begin() + kAfterHeader);
    endFirst.insert(endFirst.end(), end.begin(), end.end());
    for (const auto& file : {unknown, endFirst})
    {
        testing::WriteBytes(path, file);
        const testing::ReadCounter reads;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly), ImagingStatus::Failed);
        EXPECT_LE(reads.Bytes(), file.size() + kContainerSignatureBytes);
    }
}

// A stop asked during the walk of a head ends it as Stopped.
TEST(HeadBound, AStopEndsAPngHeadWalk)
{
    ScratchFolder folder;
    const std::string path = folder.File("chunks.png");
    testing::WritePngWithLargePrivateChunks(path, ProfiledPng(), 1000, 1 << 20);
    int asked = 0;
    const StopQuery stopAtTenth = [&asked] { return ++asked >= 10; };
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, stopAtTenth), ImagingStatus::Stopped);
    EXPECT_EQ(asked, 10);
}

testing::JpegFixture ProfiledJpeg()
{
    testing::JpegFixture jpeg;
    jpeg.width = 64;
    jpeg.height = 48;
    jpeg.icc = testing::MakeProfile(false);
    return jpeg;
}

std::vector<uint8_t> Pixels(ImageDecoder& decoder)
{
    const PixelRect whole{0, 0, int32_t(decoder.Width()), int32_t(decoder.Height())};
    std::vector<uint8_t> pixels(size_t(whole.width) * size_t(whole.height) * 3);
    EXPECT_EQ(decoder.CopyPixels(whole, PixelFormat::Format24bppRGB, uint32_t(whole.width) * 3, pixels.size(),
                                 pixels.data()),
              ImagingStatus::Ok);
    return pixels;
}

const char* PlaceName(testing::JpegSegmentsAt at)
{
    return at == testing::JpegSegmentsAt::StartOfImage ? "before the frame header" : "before the first scan";
}

// 1,030 segments of 64 KiB, 67 MB, before the frame header (and the profile) or between it and the
// first scan: each open seeks over them, reading a segment's header in one small read, and the
// file opens with its profile and pixels, holding none of their data. APP2 segments that hold no
// chunk of the profile are passed over as well.
TEST(HeadBound, AJpegOpensWhateverItsSegmentsWeigh)
{
    ScratchFolder folder;
    const std::string plain = folder.File("plain.jpg");
    // One profile for every file: a profile is stamped with the time it was made.
    const testing::JpegFixture jpeg = ProfiledJpeg();
    testing::WriteJpeg(plain, jpeg);
    std::unique_ptr<ImageDecoder> expected;
    ASSERT_EQ(Open(plain, FrameCheck::Prove, {}, {}, &expected), ImagingStatus::Ok);
    constexpr uint32_t kSegments = 1030;
    const struct
    {
        const char* name;
        testing::JpegSegmentsAt at;
        uint8_t marker;
    } cases[] = {
        {"APP15 before the frame header", testing::JpegSegmentsAt::StartOfImage, 0xEF},
        {"APP15 before the first scan", testing::JpegSegmentsAt::BeforeFirstScan, 0xEF},
        {"APP2 before the frame header", testing::JpegSegmentsAt::StartOfImage, 0xE2},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder.File("segments.jpg");
        testing::WriteJpegWithSegments(path, jpeg, c.at, c.marker, kSegments);
        for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
        {
            SCOPED_TRACE(std::string(c.name) + (check == FrameCheck::Prove ? ", proving" : ", header only"));
            std::unique_ptr<ImageDecoder> decoder;
            {
                const testing::ReadCounter reads;
                ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
                EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), 1u << 20);
                EXPECT_LE(reads.Calls() + reads.SequentialCalls(), kSegments + 100);
            }
            ASSERT_EQ(decoder->ColourContexts().size(), 1u);
            EXPECT_EQ(decoder->ColourContexts().front().Bytes(), jpeg.icc);
            EXPECT_TRUE(Pixels(*decoder) == Pixels(*expected));
            const testing::ChildOutcome open = testing::OpenInChild(path, check, ImagingStatus::Ok);
            const testing::ChildOutcome plainOpen = testing::OpenInChild(plain, check, ImagingStatus::Ok);
            EXPECT_EQ(open.exitCode, 0);
            EXPECT_LT(open.peakKilobytes, plainOpen.peakKilobytes + 4 * 1024) << "no segment's data is held";
        }
    }
}

// A header-only open, the window's, reads no more than the head's bound and passes over no more than
// its count of segments. A frame header found before that point describes the file, with the
// profile found before it, the rest left to the load; one that lies further is refused there. The
// load walks every segment and opens the file whole, and a stop ends its walk.
TEST(HeadBound, AHeaderOnlyOpenOfAJpegStopsAtItsBoundAndTheLoadWalksOn)
{
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 64 * 1024;
    const struct
    {
        const char* name;
        testing::JpegSegmentsAt at;
        uint32_t segments;
        uint16_t payloadBytes;
    } cases[] = {
        {"past the bound of bytes", testing::JpegSegmentsAt::StartOfImage, 300, 65533},
        {"past the bound of bytes", testing::JpegSegmentsAt::BeforeFirstScan, 300, 65533},
        {"past the count of segments", testing::JpegSegmentsAt::StartOfImage, kHeaderOnlySegments + 1, 0},
        {"past the count of segments", testing::JpegSegmentsAt::BeforeFirstScan, kHeaderOnlySegments + 1, 0},
    };
    ScratchFolder folder;
    for (const auto& head : cases)
    {
        SCOPED_TRACE(std::string(head.name) + ", " + PlaceName(head.at));
        const ImagingLimits& limits = head.payloadBytes > 0 ? smallHead : ImagingLimits{};
        const std::string path = folder.File("segments.jpg");
        testing::WriteJpegWithSegments(path, ProfiledJpeg(), head.at, 0xEF, head.segments, head.payloadBytes);
        std::unique_ptr<ImageDecoder> header;
        {
            const testing::ReadCounter reads;
            const ImagingStatus status = Open(path, FrameCheck::HeaderOnly, limits, {}, &header);
            EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), limits.maxStreamHeadBytes);
            if (head.at == testing::JpegSegmentsAt::StartOfImage)
            {
                EXPECT_EQ(status, ImagingStatus::Failed);
            }
            else
            {
                ASSERT_EQ(status, ImagingStatus::Ok);
                EXPECT_EQ(header->Width(), 64u);
                EXPECT_EQ(header->Height(), 48u);
                EXPECT_EQ(header->GetPixelFormat(), PixelFormat::Format24bppRGB);
                EXPECT_EQ(header->ColourContexts().size(), 1u) << "its chunks lie before the cut";
            }
        }
        std::unique_ptr<ImageDecoder> load;
        ASSERT_EQ(Open(path, FrameCheck::Prove, limits, {}, &load), ImagingStatus::Ok);
        EXPECT_EQ(load->ColourContexts().size(), 1u);
        EXPECT_EQ(ReadAll(*load), ImagingStatus::Ok);
        int asked = 0;
        const StopQuery stopAtTenth = [&asked] { return ++asked >= 10; };
        EXPECT_EQ(Open(path, FrameCheck::Prove, limits, stopAtTenth), ImagingStatus::Stopped);
    }
}

// A photo of 64 × 48, turned a quarter by its EXIF orientation, with its ISO and model, and XMP.
void WriteTurnedPhoto(const std::string& path)
{
    testing::WriteJpeg(path, {.width = 64, .height = 48});
    testing::AddMetadata(path, {.orientation = 6});
}

// The EXIF and XMP that the caption and the orientation read are kept by the walk of the head each
// open makes, within the head's bound in one that reads the header alone: the queries read nothing
// more of the file, however many segments follow them, whether before the frame header or after it.
TEST(HeadBound, AJpegsCaptionAndOrientationComeFromItsOneWalk)
{
    const struct
    {
        const char* name;
        testing::JpegSegmentsAt at;
        uint8_t marker;
        uint32_t segments;
        uint16_t payloadBytes;
    } cases[] = {
        {"70,000 empty comments before the frame header", testing::JpegSegmentsAt::AfterApplicationSegments,
         0xFE, 70'000, 0},
        {"100,000 comments of 6 bytes", testing::JpegSegmentsAt::AfterApplicationSegments, 0xFE, 100'000, 6},
        {"262,000 empty APP15 segments", testing::JpegSegmentsAt::AfterApplicationSegments, 0xEF, 262'000, 0},
        {"300,000 empty segments after the frame header", testing::JpegSegmentsAt::BeforeFirstScan, 0xEF,
         300'000, 0},
        {"1,000 segments of 64 KiB", testing::JpegSegmentsAt::AfterApplicationSegments, 0xEF, 1'000, 65533},
    };
    ScratchFolder folder;
    const testing::MetadataFixture metadata;
    for (const auto& c : cases)
    {
        const std::string path = folder.File("turned.jpg");
        WriteTurnedPhoto(path);
        testing::AddJpegSegments(path, c.at, c.marker, c.segments, c.payloadBytes);
        for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
        {
            SCOPED_TRACE(std::string(c.name) + (check == FrameCheck::Prove ? ", proving" : ", header only"));
            std::unique_ptr<ImageDecoder> decoder;
            {
                const testing::ReadCounter reads;
                ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
                if (check == FrameCheck::HeaderOnly)
                {
                    EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), ImagingLimits{}.maxStreamHeadBytes);
                }
            }
            const testing::ReadCounter reads;
            EXPECT_EQ(decoder->GetOrientation(), Orientation::TurnedLeft);
            EXPECT_EQ(decoder->UprightWidth(), 48u);
            EXPECT_EQ(decoder->QueryMetadata("/app1/ifd/exif/{ushort=34855}"), MetadataValue(metadata.iso));
            EXPECT_EQ(decoder->QueryMetadata("/app1/ifd/{ushort=272}"), MetadataValue(metadata.model));
            EXPECT_EQ(decoder->QueryMetadata("/xmp/xmp:Label"), MetadataValue(metadata.label));
            EXPECT_EQ(reads.Bytes() + reads.SequentialBytes(), 0u) << "the queries read the file again";
        }
    }
}

// The payload of the JPEG file's first APP1 segment that starts with `signature`; none where none does.
std::vector<uint8_t> App1PayloadStarting(const std::string& path, std::string_view signature)
{
    for (const testing::JpegSegment& segment : testing::ReadJpegSegments(testing::ReadBytes(path)))
        if (segment.marker == 0xE1 &&
            std::string_view(reinterpret_cast<const char*>(segment.payload.data()), segment.payload.size())
                .starts_with(signature))
            return segment.payload;
    return {};
}

// The EXIF kept is one read whole: a segment of the largest payload is kept, and one that the head's
// bound cuts, here after the frame header, is none, as if it were not there; the load reads it whole.
TEST(HeadBound, AJpegsExifIsKeptOnlyWhole)
{
    using namespace std::string_view_literals;
    ScratchFolder folder;
    const std::string path = folder.File("exif.jpg");
    WriteTurnedPhoto(path);
    std::vector<uint8_t> exif = App1PayloadStarting(path, "Exif\0\0"sv);
    ASSERT_FALSE(exif.empty());
    // Padding after the EXIF's own data, which its readers pass over, to the most a segment holds.
    exif.resize(0xFFFF - 2);
    // Reads of the source's whole buffer: the frame header and the start of the EXIF lie in the first.
    constexpr uint64_t kRead = 16 * 1024;
    const struct
    {
        const char* name;
        uint64_t headBytes;
        Orientation headerSees;
    } cases[] = {
        {"read whole", ImagingLimits{}.maxStreamHeadBytes, Orientation::TurnedLeft},
        {"cut by the head's bound", HeadBudget::kLeastReadBytes + 3 * kRead, Orientation::Upright},
    };
    const testing::MetadataFixture metadata;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::WriteJpeg(path, {.width = 64, .height = 48});
        testing::InsertJpegSegments(path, {{0xE1, exif}},
                                    testing::JpegFrameHeaderEnd(testing::ReadBytes(path)));
        ImagingLimits limits;
        limits.maxStreamHeadBytes = c.headBytes;
        std::unique_ptr<ImageDecoder> header;
        ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, limits, {}, &header), ImagingStatus::Ok);
        EXPECT_EQ(header->GetOrientation(), c.headerSees);
        EXPECT_EQ(header->QueryMetadata("/app1/ifd/exif/{ushort=34855}"),
                  c.headerSees == Orientation::TurnedLeft ? std::optional<MetadataValue>(metadata.iso)
                                                          : std::nullopt);
        std::unique_ptr<ImageDecoder> load;
        ASSERT_EQ(Open(path, FrameCheck::Prove, limits, {}, &load), ImagingStatus::Ok);
        EXPECT_EQ(load->GetOrientation(), Orientation::TurnedLeft);
    }
}

// Of several EXIF and XMP segments the first of each is the photo's, as Exiv2 and cameras take it;
// a segment that only starts like one is none.
TEST(HeadBound, AJpegsFirstWholeExifAndXmpSegmentsAreKept)
{
    ScratchFolder folder;
    const std::string path = folder.File("segments.jpg");
    WriteTurnedPhoto(path);
    const testing::MetadataFixture metadata;
    auto payloadStarting = [&](std::string_view signature) { return App1PayloadStarting(path, signature); };
    using namespace std::string_view_literals;
    const std::vector<uint8_t> exif = payloadStarting("Exif\0\0"sv);
    const std::vector<uint8_t> xmp = payloadStarting("http://ns.adobe.com/xap/1.0/\0"sv);
    ASSERT_FALSE(exif.empty());
    ASSERT_FALSE(xmp.empty());
    // Later ones, of other values, are passed over, whether or not the first of the other kind came.
    testing::JpegFixture plain;
    testing::WriteJpeg(path, plain);
    testing::AddMetadata(path, {.iso = 3200, .model = "Later", .label = "Later", .orientation = 3});
    const std::vector<uint8_t> laterExif = payloadStarting("Exif\0\0"sv);
    const std::vector<uint8_t> laterXmp = payloadStarting("http://ns.adobe.com/xap/1.0/\0"sv);
    const std::vector<uint8_t> cut(exif.begin(), exif.begin() + 3);
    const std::vector<std::vector<testing::JpegSegment>> orders{
        {{0xE1, cut}, {0xE1, exif}, {0xE1, laterExif}, {0xE1, xmp}, {0xE1, laterExif}, {0xE1, laterXmp}},
        {{0xE1, cut}, {0xE1, xmp}, {0xE1, laterXmp}, {0xE1, exif}, {0xE1, laterExif}, {0xE1, laterXmp}},
    };
    for (const std::vector<testing::JpegSegment>& order : orders)
    {
        SCOPED_TRACE(order[1].payload == exif ? "EXIF first" : "XMP first");
        testing::WriteJpeg(path, plain);
        testing::InsertJpegSegments(path, order);
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, {}, {}, &decoder), ImagingStatus::Ok);
        EXPECT_EQ(decoder->GetOrientation(), Orientation::TurnedLeft);
        EXPECT_EQ(decoder->QueryMetadata("/app1/ifd/exif/{ushort=34855}"), MetadataValue(metadata.iso));
        EXPECT_EQ(decoder->QueryMetadata("/xmp/xmp:Label"), MetadataValue(metadata.label));
    }
}

// A header-only open passes over kHeaderOnlySegments application segments and comments, the JFIF
// and Adobe segments the codec reads included, and refuses a frame header that lies past one more.
TEST(HeadBound, AHeaderOnlyOpenCountsEveryApplicationSegmentAndComment)
{
    ScratchFolder folder;
    const std::string path = folder.File("segments.jpg");
    const struct
    {
        const char* name;
        uint8_t marker;
    } kinds[] = {
        {"comments", 0xFE}, {"APP15 segments", 0xEF}, {"APP0 segments", 0xE0}, {"APP14 segments", 0xEE}};
    for (const auto& kind : kinds)
        for (const uint64_t segments : {kHeaderOnlySegments, kHeaderOnlySegments + 1})
        {
            SCOPED_TRACE(std::to_string(segments) + " " + kind.name);
            // The fixture's own JFIF segment is one of them.
            testing::WriteJpegWithSegments(path, {}, testing::JpegSegmentsAt::StartOfImage, kind.marker,
                                           static_cast<uint32_t>(segments - 1), 0);
            EXPECT_EQ(Open(path, FrameCheck::HeaderOnly),
                      segments <= kHeaderOnlySegments ? ImagingStatus::Ok : ImagingStatus::Failed);
        }
}

// What a walk charges for a segment of 64 KiB: a seek over it and a read of 512 bytes.
constexpr uint64_t kSegmentWalkBytes = 512;

// An arithmetic-coded frame is bounded by the walk of its frame and first scan headers that the
// open makes on what the head's bound leaves; a Huffman-coded frame too large to open unproven by
// the walk of its scans. Behind 1,000 segments of 64 KiB each walk reads a segment's head in one
// small read after seeking over it, so the header-only open describes the frame where its bound
// holds both walks and refuses it where it holds one.
TEST(HeadBound, AJpegsFrameCheckReadsWithinWhatTheHeadLeaves)
{
    constexpr uint32_t kSegments = 1'000;
    constexpr uint64_t kOneWalk = kSegments * kSegmentWalkBytes + 64 * 1024;
    ScratchFolder folder;
    const std::string arithmetic = folder.File("arithmetic.jpg");
    testing::WriteJpegWithSegments(arithmetic, {.width = 64, .height = 48, .arithmetic = true},
                                   testing::JpegSegmentsAt::StartOfImage, 0xEF, kSegments);
    const struct
    {
        const char* name;
        uint64_t headBytes;
        ImagingStatus status;
    } heads[] = {
        {"a head's bound that holds both walks", 3 * kOneWalk, ImagingStatus::Ok},
        {"a head's bound that holds one walk", kOneWalk + kOneWalk / 2, ImagingStatus::Failed},
    };
    for (const auto& head : heads)
    {
        SCOPED_TRACE(head.name);
        ImagingLimits limits;
        limits.maxStreamHeadBytes = head.headBytes;
        const testing::ReadCounter reads;
        EXPECT_EQ(Open(arithmetic, FrameCheck::HeaderOnly, limits), head.status);
        EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), head.headBytes);
    }
    const std::string huffman = folder.File("huffman.jpg");
    testing::WriteJpegWithSegments(huffman, {.width = 64, .height = 48},
                                   testing::JpegSegmentsAt::StartOfImage, 0xEF, kSegments);
    ImagingLimits provingEveryFrame;
    provingEveryFrame.maxUnprovenFrameBytes = 0;
    const testing::ReadCounter reads;
    EXPECT_EQ(Open(huffman, FrameCheck::Prove, provingEveryFrame), ImagingStatus::Ok);
    EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), 3 * kOneWalk);
}

// The head's bound holds to the read, the container's signature charged as any read is: a frame
// header in the read that the bound just holds is described, and one a byte short of it refused.
TEST(HeadBound, AJpegsHeadBoundHoldsToTheRead)
{
    ScratchFolder folder;
    const std::string path = folder.File("segments.jpg");
    testing::WriteJpegWithSegments(path, {.width = 64, .height = 48}, testing::JpegSegmentsAt::StartOfImage,
                                   0xEF, 2);
    // The signature, the first read of the source's buffer, then a read after each seek over a
    // segment, the second finding the frame header.
    constexpr uint64_t kHeadBytes = HeadBudget::kLeastReadBytes + 16 * 1024 + 2 * kSegmentWalkBytes;
    for (const uint64_t headBytes : {kHeadBytes, kHeadBytes - 1})
    {
        SCOPED_TRACE(headBytes);
        ImagingLimits limits;
        limits.maxStreamHeadBytes = headBytes;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly, limits),
                  headBytes == kHeadBytes ? ImagingStatus::Ok : ImagingStatus::Failed);
    }
}

// Within a frame header, from its marker: the precision, the count of components, and the first
// component's sampling factors.
constexpr size_t kPrecisionByte = 4;
constexpr size_t kComponentCountByte = 9;
constexpr size_t kFirstSamplingByte = 11;

// Sets a byte of the frame header.
std::function<void(std::vector<uint8_t>&)> FrameByte(size_t byte, uint8_t value)
{
    return [=](std::vector<uint8_t>& jpeg) { jpeg[testing::JpegFrameHeaderOffset(jpeg) + byte] = value; };
}

// Gives the frame header `count` components: its three, then more sampled as the second.
std::function<void(std::vector<uint8_t>&)> FrameComponents(uint8_t count)
{
    return [=](std::vector<uint8_t>& jpeg)
    {
        const auto frame = static_cast<std::ptrdiff_t>(testing::JpegFrameHeaderOffset(jpeg));
        const auto end = static_cast<std::ptrdiff_t>(testing::JpegFrameHeaderEnd(jpeg));
        std::vector<uint8_t> header(jpeg.begin() + frame, jpeg.begin() + end);
        header[kComponentCountByte] = count;
        for (uint8_t id = 4; id <= count; ++id)
            header.insert(header.end(), {id, 0x11, 0});
        header[2] = static_cast<uint8_t>((header.size() - 2) >> 8);
        header[3] = static_cast<uint8_t>(header.size() - 2);
        jpeg.erase(jpeg.begin() + frame, jpeg.begin() + end);
        jpeg.insert(jpeg.begin() + frame, header.begin(), header.end());
    };
}

// A head cut between the frame header and the first scan is described from the frame header alone,
// which the codec checks only at that scan: the open checks it as the codec would, so that what the
// window admits the load does not refuse, and refuses it for the reason the load would.
TEST(HeadBound, AJpegCutAfterItsFrameHeaderIsAdmittedOnlyWhereTheCodecTakesTheFrame)
{
    const struct
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        ImagingStatus status;
    } frames[] = {
        {"a frame of 8 bits", FrameByte(kPrecisionByte, 8), ImagingStatus::Ok},
        {"a frame of 12 bits", FrameByte(kPrecisionByte, 12), ImagingStatus::UnsupportedPixelFormat},
        {"a sampling factor of 0", FrameByte(kFirstSamplingByte, 0x21 & 0x0F), ImagingStatus::Failed},
        {"a sampling factor of 5", FrameByte(kFirstSamplingByte, 0x51), ImagingStatus::Failed},
        {"a vertical sampling factor of 5", FrameByte(kFirstSamplingByte, 0x15), ImagingStatus::Failed},
        {"10 components, as many as the codec takes", FrameComponents(10),
         ImagingStatus::UnsupportedPixelFormat},
        {"11 components", FrameComponents(11), ImagingStatus::Failed},
    };
    ScratchFolder folder;
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.name);
        const std::string path = folder.File("frame.jpg");
        testing::WriteJpeg(path, {.width = 64, .height = 48});
        std::vector<uint8_t> jpeg = testing::ReadBytes(path);
        frame.change(jpeg);
        testing::WriteBytes(path, jpeg);
        testing::AddJpegSegments(path, testing::JpegSegmentsAt::BeforeFirstScan, 0xFE,
                                 static_cast<uint32_t>(kHeaderOnlySegments + 1), 0);
        std::unique_ptr<ImageDecoder> header;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly, {}, {}, &header), frame.status);
        if (header != nullptr)
        {
            EXPECT_EQ(header->Width(), 64u);
        }
        std::unique_ptr<ImageDecoder> load;
        const ImagingStatus loaded = Open(path, FrameCheck::Prove, {}, {}, &load);
        EXPECT_EQ(loaded == ImagingStatus::Ok ? ReadAll(*load) : loaded, frame.status);
    }
}

// A head cut inside the frame header, by a read after a seek that ends within it, is refused: the
// frame's components, or the last of them, were never read whole. One cut just after it is
// described.
TEST(HeadBound, AJpegCutInsideItsFrameHeaderIsRefused)
{
    ScratchFolder folder;
    const std::string path = folder.File("cut.jpg");
    testing::WriteJpeg(path, {.width = 64, .height = 48});
    const std::vector<uint8_t> jpeg = testing::ReadBytes(path);
    const size_t frame = testing::JpegFrameHeaderOffset(jpeg);
    const size_t frameBytes = 2 + (size_t{jpeg[frame + 2]} << 8 | jpeg[frame + 3]);
    // The marker, length, precision, height, width and component count.
    constexpr size_t kBeforeComponents = 10;
    // The first read, of the source's whole buffer, and the one after the seek over a segment.
    constexpr uint64_t kFirstRead = 16 * 1024;
    ImagingLimits limits;
    limits.maxStreamHeadBytes = HeadBudget::kLeastReadBytes + kFirstRead + kSegmentWalkBytes;
    for (const size_t readOfFrame : {kBeforeComponents, frameBytes - 1, frameBytes})
    {
        SCOPED_TRACE(std::to_string(readOfFrame) + " bytes of the frame header read");
        // A segment sought over, then fill bytes enough that the read after the seek ends where asked.
        std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + 2);
        const std::vector<uint8_t> segment{0xFF, 0xEF, 0xFF, 0xFF};
        cut.insert(cut.end(), segment.begin(), segment.end());
        cut.resize(cut.size() + 0xFFFF - 2);
        cut.resize(cut.size() + kSegmentWalkBytes - (frame - 2) - readOfFrame, 0xFF);
        cut.insert(cut.end(), jpeg.begin() + 2, jpeg.end());
        testing::WriteBytes(path, cut);
        std::unique_ptr<ImageDecoder> header;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly, limits, {}, &header),
                  readOfFrame == frameBytes ? ImagingStatus::Ok : ImagingStatus::Failed);
        if (header != nullptr)
        {
            EXPECT_EQ(header->Height(), 48u);
        }
    }
}

// Fill bytes before a marker are valid, however many: the head's bound counts them as it counts any
// bytes, so a header-only open reads no more of them than the bound, and describes the frame whose
// header came before them. A stop ends either open's walk of them.
TEST(HeadBound, FillBytesBeforeAJpegsFirstScanCostTheHeadsBound)
{
    ScratchFolder folder;
    const std::string path = folder.File("fill.jpg");
    testing::WriteJpeg(path, ProfiledJpeg());
    std::vector<uint8_t> jpeg = testing::ReadBytes(path);
    size_t scan = testing::JpegFrameHeaderOffset(jpeg);
    while (jpeg[scan + 1] != 0xDA)
        scan += 2 + (size_t{jpeg[scan + 2]} << 8 | jpeg[scan + 3]);
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(scan), 8u << 20, 0xFF);
    testing::WriteBytes(path, jpeg);
    ImagingLimits smallHead;
    smallHead.maxStreamHeadBytes = 1 << 20;
    {
        const testing::ReadCounter reads;
        std::unique_ptr<ImageDecoder> header;
        ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, smallHead, {}, &header), ImagingStatus::Ok);
        EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), smallHead.maxStreamHeadBytes);
        EXPECT_EQ(header->Width(), 64u);
        EXPECT_EQ(header->ColourContexts().size(), 1u);
    }
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        int asked = 0;
        const StopQuery stopAtTenth = [&asked] { return ++asked >= 10; };
        EXPECT_EQ(Open(path, check, {}, stopAtTenth), ImagingStatus::Stopped);
    }
}

// A page and fifty reduced images of a million strips each: the strip tables of the reduced images
// are never read, and the page opens and reads.
TEST(HeadBound, ATiffsReducedImagesAreCheckedWithoutTheirStripTables)
{
    ScratchFolder folder;
    const std::string path = folder.File("reduced.tif");
    testing::WriteTiffWithReducedDirectories(path, 50, 1'000'000);
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
        const testing::ReadCounter reads;
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
        EXPECT_EQ(decoder->Width(), testing::kReducedTiffSide);
        EXPECT_EQ(ReadAll(*decoder), ImagingStatus::Ok);
        EXPECT_LE(reads.SequentialBytes(), 1u << 20);
    }
}

// On the window's thread a TIFF's directory chain is walked by our own reader within its bound,
// each read charged at least HeadBudget::kLeastReadBytes: a chain of tiny directories costs as many
// reads as the bound allows and no more, and the file is admitted, its pages left to the load. The
// load walks the chain whole with libtiff, and a stop ends it.
TEST(HeadBound, ATiffsDirectoryChainEndsAtItsBoundOrAStop)
{
    ScratchFolder folder;
    const std::string path = folder.File("reduced.tif");
    testing::WriteTiffWithReducedDirectories(path, 10000, 1);
    {
        const testing::ReadCounter reads;
        EXPECT_EQ(Open(path, FrameCheck::HeaderOnly), ImagingStatus::Ok);
        // Two reads a directory, the count and the entries, each charged at least 256 bytes: the
        // directories of 126 bytes would otherwise be read four times as many.
        EXPECT_LE(reads.Calls(), 2 * TiffHead::kChainBytes / 256 + 16);
        EXPECT_LE(reads.Bytes(), TiffHead::kChainBytes + 64 * 1024);
        EXPECT_EQ(reads.SequentialBytes(), 0u) << "libtiff reads nothing on the window's thread";
    }
    EXPECT_EQ(Open(path, FrameCheck::Prove), ImagingStatus::Ok);
    int asked = 0;
    const StopQuery stopAtHundredth = [&asked] { return ++asked >= 100; };
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, stopAtHundredth), ImagingStatus::Stopped);
    EXPECT_EQ(asked, 100);
}

// The probe's queries of a TIFF (compression, ISO, model) and its orientation read the first
// directory and the EXIF directory alone: the fifty reduced images and their strip tables stay
// unread.
TEST(HeadBound, ATiffsMetadataQueriesReadItsFirstDirectoriesAlone)
{
    ScratchFolder folder;
    const std::string path = folder.File("reduced.tif");
    testing::WriteTiffWithReducedDirectories(path, 50, 1'000'000);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, {}, {}, &decoder), ImagingStatus::Ok);
    const testing::ReadCounter reads;
    const std::optional<MetadataValue> compression = decoder->QueryMetadata("/ifd/{ushort=259}");
    EXPECT_FALSE(decoder->QueryMetadata("/ifd/xmp/tiff:Compression").has_value());
    const std::optional<MetadataValue> iso = decoder->QueryMetadata("/ifd/exif/{ushort=34855}");
    const std::optional<MetadataValue> model = decoder->QueryMetadata("/ifd/{ushort=272}");
    EXPECT_EQ(decoder->GetOrientation(), Orientation::Upright);
    EXPECT_EQ(compression, MetadataValue(uint16_t{1}));
    EXPECT_EQ(iso, MetadataValue(testing::kReducedTiffIso));
    EXPECT_EQ(model, MetadataValue(std::string(testing::kReducedTiffModel)));
    EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), 4 * 1024u);
}

// The probe's questions, as the window's thread asks them, with what it reads of the file.
struct ProbeAnswers
{
    ImagingStatus status = ImagingStatus::Failed;
    Orientation orientation = Orientation::Upright;
    std::optional<MetadataValue> compression;
    std::optional<MetadataValue> xmpCompression;
    std::optional<MetadataValue> iso;
    std::optional<MetadataValue> model;
    uint64_t bytesRead = 0;
    uint64_t libtiffBytesRead = 0;
};

ProbeAnswers AskAsTheProbeDoes(const std::string& path)
{
    ProbeAnswers answers;
    const testing::ReadCounter reads;
    std::unique_ptr<ImageDecoder> decoder;
    answers.status = Open(path, FrameCheck::HeaderOnly, {}, {}, &decoder);
    if (answers.status != ImagingStatus::Ok)
        return answers;
    answers.orientation = decoder->GetOrientation();
    answers.xmpCompression = decoder->QueryMetadata("/ifd/xmp/tiff:Compression");
    answers.compression = decoder->QueryMetadata("/ifd/{ushort=259}");
    answers.iso = decoder->QueryMetadata("/ifd/exif/{ushort=34855}");
    answers.model = decoder->QueryMetadata("/ifd/{ushort=272}");
    answers.bytesRead = reads.Bytes();
    answers.libtiffBytesRead = reads.SequentialBytes();
    return answers;
}

// Files that carry far more in their tags than their image needs. The window's thread answers the
// probe from the few entries that hold the answers, within a small read per file, never touching the
// large values; an XMP packet too large to parse there leaves the compression to the directory's
// tag. The load opens each with its pixels, and reads none of the large values, which no decode
// uses: libtiff would hold each twice while reading it.
TEST(HeadBound, ATiffIsOpenedWhateverTheSizeOfItsTags)
{
    ScratchFolder folder;
    const std::string path = folder.File("tagged.tif");
    const struct
    {
        const char* name;
        testing::LargeTagTiff tiff;
        bool xmpParsed;
    } cases[] = {
        {"70 MiB of ImageSourceData", {.orientation = 6, .sourceDataBytes = 70u << 20}, false},
        {"a 40 MiB XMP packet", {.xmpBytes = 40u << 20, .xmpCompression = 6}, false},
        {"a small XMP packet", {.xmpBytes = 4096, .xmpCompression = 5}, true},
        {"4,000 EXIF tags sharing one block", {.orientation = 8, .sharedExifTags = 4000}, false},
        {"a 60 MiB EXIF tag", {.exifTagBytes = 60u << 20}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::WriteLargeTagTiff(path, c.tiff);
        const ProbeAnswers answers = AskAsTheProbeDoes(path);
        ASSERT_EQ(answers.status, ImagingStatus::Ok);
        EXPECT_EQ(answers.orientation, OrientationFromTag(c.tiff.orientation));
        EXPECT_EQ(answers.compression, MetadataValue(uint16_t{1}));
        const std::optional<MetadataValue> xmpCompression =
            c.xmpParsed ? std::optional<MetadataValue>(std::to_string(c.tiff.xmpCompression)) : std::nullopt;
        EXPECT_EQ(answers.xmpCompression, xmpCompression)
            << "a packet too large to parse leaves it to the tag";
        EXPECT_EQ(answers.iso, MetadataValue(testing::kLargeTagTiffIso));
        EXPECT_EQ(answers.model, MetadataValue(std::string(testing::kLargeTagTiffModel)));
        EXPECT_LE(answers.bytesRead, 128u * 1024) << "the directories and the values asked for";
        EXPECT_EQ(answers.libtiffBytesRead, 0u);

        const testing::ReadCounter reads;
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, FrameCheck::Prove, {}, {}, &decoder), ImagingStatus::Ok);
        EXPECT_EQ(decoder->GetOrientation(), OrientationFromTag(c.tiff.orientation));
        std::vector<uint8_t> row(64);
        ASSERT_EQ(
            decoder->CopyPixels({0, 63, 64, 1}, PixelFormat::Format8bppGray, 64, row.size(), row.data()),
            ImagingStatus::Ok);
        EXPECT_EQ(row[10], testing::LargeTagTiffPixel(10, 63));
        EXPECT_LT(reads.Bytes() + reads.SequentialBytes(), 1u << 20)
            << "no large value is read: no decode uses one";
    }
}

// Of a large file's large values, the ones a decode uses are read: a 2 MiB colour profile beside
// 70 MiB of layers is the photo's profile in both opens. One larger than the window's thread reads
// (here 40 MiB) is read by the load alone.
TEST(HeadBound, ALargeTiffsLargeProfileIsRead)
{
    ScratchFolder folder;
    const std::string path = folder.File("profiled.tif");
    for (const uint64_t profileBytes : {uint64_t{2} << 20, uint64_t{40} << 20})
    {
        SCOPED_TRACE(std::to_string(profileBytes >> 20) + " MiB");
        std::vector<uint8_t> profile = testing::MakeProfile(true);
        profile.resize(profileBytes, 0x11);
        testing::WriteLargeTagTiff(path, {.sourceDataBytes = 70u << 20, .iccProfile = profile});
        const bool headReadsIt = profileBytes < (uint64_t{40} << 20);
        for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
        {
            SCOPED_TRACE(check == FrameCheck::Prove ? "proving" : "header only");
            const testing::ReadCounter reads;
            std::unique_ptr<ImageDecoder> decoder;
            ASSERT_EQ(Open(path, check, {}, {}, &decoder), ImagingStatus::Ok);
            if (check == FrameCheck::HeaderOnly && !headReadsIt)
            {
                EXPECT_TRUE(decoder->ColourContexts().empty());
                EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), 128u * 1024);
                continue;
            }
            ASSERT_EQ(decoder->ColourContexts().size(), 1u);
            EXPECT_EQ(decoder->ColourContexts().front().Bytes(), profile);
        }
    }
}

// libtiff reads no directory of more than 4,096 entries, nor does the window's thread: an EXIF
// directory one entry longer is damage, its ISO absent, and the page still opens.
TEST(HeadBound, ATiffDirectoryOfMoreEntriesThanLibtiffReadsIsDamage)
{
    constexpr uint64_t kLibtiffsMostEntries = 4096;
    ScratchFolder folder;
    const std::string path = folder.File("entries.tif");
    for (const uint64_t entries : {kLibtiffsMostEntries, kLibtiffsMostEntries + 1})
    {
        SCOPED_TRACE(std::to_string(entries) + " entries");
        // The ISO's entry and the tags sharing a block.
        testing::WriteLargeTagTiff(path, {.sharedExifTags = static_cast<uint32_t>(entries - 1)});
        const ProbeAnswers answers = AskAsTheProbeDoes(path);
        ASSERT_EQ(answers.status, ImagingStatus::Ok);
        EXPECT_EQ(answers.iso.has_value(), entries <= kLibtiffsMostEntries);
        EXPECT_EQ(answers.model, MetadataValue(std::string(testing::kLargeTagTiffModel)));
    }
}

// The stop is heard while the load's libtiff reads a first directory's large tag.
TEST(HeadBound, AStopEndsTheLoadsReadOfALargeTag)
{
    ScratchFolder folder;
    const std::string path = folder.File("layered.tif");
    testing::WriteLargeTagTiff(path, {.sourceDataBytes = 70u << 20});
    int asked = 0;
    const StopQuery stopAtThird = [&asked] { return ++asked >= 3; };
    EXPECT_EQ(Open(path, FrameCheck::Prove, {}, stopAtThird), ImagingStatus::Stopped);
}

} // namespace
} // namespace imaging
