// Photographs stored turned or mirrored under an EXIF orientation: the host sees them upright, a
// point placed upright changes the matching place of the file, and the file keeps its layout,
// its orientation tag and its metadata.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"
#include "host/tests/WrittenImageChecks.h"
#include "platform/imaging/ImageDecoder.h"

namespace
{

// The stored size of every fixture. Tags 5 to 8 swap the sides, so the host sees those photos as
// 160 wide and 240 high.
constexpr int kStoredWidth = 240;
constexpr int kStoredHeight = 160;

enum Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

struct OrientationCase
{
    // The EXIF orientation value, 1 to 8, written into the photo's metadata after its pixels are
    // written as stored.
    uint16_t tag;
    // The stored corners seen at the upright top left, top right and bottom left.
    std::array<Corner, 3> uprightCorners;
    // Where the upright point (40, 30) is stored.
    int storedX;
    int storedY;
};

// Each stored point follows from the upright point (40, 30). Tag 2 mirrors left to right: 239 - 40
// = 199, and y stays 30. Tag 3 turns it half round: (199, 159 - 30 = 129). Tag 7 swaps the axes
// and mirrors both: x = 239 - 30 = 209, y = 159 - 40 = 119.
const OrientationCase kCases[] = {
    {1, {TopLeft, TopRight, BottomLeft}, 40, 30},       {2, {TopRight, TopLeft, BottomRight}, 199, 30},
    {3, {BottomRight, BottomLeft, TopRight}, 199, 129}, {4, {BottomLeft, BottomRight, TopLeft}, 40, 129},
    {5, {TopLeft, BottomLeft, TopRight}, 30, 40},       {6, {BottomLeft, TopLeft, BottomRight}, 30, 119},
    {7, {BottomRight, TopRight, BottomLeft}, 209, 119}, {8, {TopRight, BottomRight, TopLeft}, 209, 40},
};

struct Pixel
{
    int x;
    int y;
};

// Maps a corner to its pixel in the stored layout, so BottomRight gives (239, 159).
Pixel StoredCorner(Corner corner)
{
    const bool right = corner == TopRight || corner == BottomRight;
    const bool bottom = corner == BottomLeft || corner == BottomRight;
    return {right ? kStoredWidth - 1 : 0, bottom ? kStoredHeight - 1 : 0};
}

// The EXIF, XMP, profile, IPTC and comment segments of a JPEG file, in marker order: the encoder
// places the profile where it writes it, and the JFIF header is its own.
std::vector<fixtures::JpegSegment> MetadataSegments(const std::string& path)
{
    std::vector<fixtures::JpegSegment> kept;
    // Keeps APP1 to APP15 and COM. APP0, the JFIF header, is left out.
    for (const fixtures::JpegSegment& segment : fixtures::ReadJpegSegments(fixtures::ReadBytes(path)))
        if ((segment.marker >= 0xE1 && segment.marker <= 0xEF) || segment.marker == 0xFE)
            kept.push_back(segment);
    // A stable sort leaves segments of one marker in file order, so two APP1 segments still
    // compare in sequence. A move between different markers does not count as a change.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.marker < b.marker; });
    return kept;
}

class UprightImageTest : public WriterTest,
                         public ::testing::WithParamInterface<std::tuple<OrientationCase, bool>>
{
protected:
    // The pixels are written unturned first, and only the tag says how to show them. The TIFF uses
    // 16-row strips and carries a profile.
    std::string TurnedPhoto(uint16_t tag, bool tiff)
    {
        fixtures::MetadataFixture metadata;
        metadata.orientation = tag;
        if (tiff)
        {
            const std::string path = scratch_.File("turned.tif");
            fixtures::TiffFixture fixture;
            fixture.width = kStoredWidth;
            fixture.height = kStoredHeight;
            fixture.rowsPerStrip = 16;
            fixture.smooth = true;
            fixture.icc = fixtures::MakeProfile(false);
            fixtures::WriteTiff(path, fixture);
            fixtures::AddMetadata(path, metadata);
            return path;
        }
        const std::string path = Jpeg("turned.jpg", kStoredWidth, kStoredHeight, false);
        fixtures::AddMetadata(path, metadata);
        return path;
    }

    // Tag 274 sits in the TIFF's first IFD, or in the IFD inside a JPEG's APP1. The method gives
    // nullopt when no decoder could be made, after the EXPECT has recorded that failure.
    static std::optional<imaging::MetadataValue> OrientationTag(const std::string& path, bool tiff)
    {
        std::unique_ptr<imaging::ImageDecoder> decoder;
        EXPECT_EQ(imaging::ImagingFactory().CreateDecoderFromFilename(path, decoder),
                  imaging::ImagingStatus::Ok);
        return decoder ? decoder->QueryMetadata(tiff ? "/ifd/{ushort=274}" : "/app1/ifd/{ushort=274}")
                       : std::nullopt;
    }

    // The upright sample of channel c at (x, y) in the host's planes.
    uint8_t HostSample(int x, int y, int c)
    {
        // The planes lie channel after channel: offset = c * inPlaneBytes + y * inRowBytes + x,
        // computed in 64 bits.
        const FilterRecord* record = host.Record();
        return static_cast<const uint8_t*>(
            record->inData)[int64_t(c) * record->inPlaneBytes + int64_t(y) * record->inRowBytes + x];
    }
};

TEST_P(UprightImageTest, HostSeesItUprightAndTheWriterKeepsTheFileAsStored)
{
    const auto& [turn, tiff] = GetParam();
    const std::string path = TurnedPhoto(turn.tag, tiff);
    // The stored pixels, segments, metadata and tag are taken before the write, so the checks
    // after it compare against the untouched file.
    const std::vector<uint8_t> stored = Rgb8(path);
    const std::vector<fixtures::JpegSegment> segments = MetadataSegments(path);
    const fixtures::MetadataItems metadata = fixtures::ReadMetadataItems(path);
    const std::optional<imaging::MetadataValue> tag = OrientationTag(path, tiff);
    ASSERT_TRUE(tag.has_value());

    Open({path});
    // Tags 5 to 8 transpose the image.
    const bool swapped = turn.tag >= 5;
    const int width = swapped ? kStoredHeight : kStoredWidth;
    const int height = swapped ? kStoredWidth : kStoredHeight;
    const qorSize size = GetRecordImageSize(host.Record());
    ASSERT_EQ(size.width, width);
    ASSERT_EQ(size.height, height);
    // Asks for the whole upright image, which advanceState then loads into inData.
    SetRecordInRect(host.Record(), {0, 0, width, height});
    callbacks.callAdvanceState();
    ASSERT_NE(host.Record()->inData, nullptr);
    const Pixel upright[3] = {{0, 0}, {width - 1, 0}, {0, height - 1}};
    for (int i = 0; i < 3; ++i)
    {
        // The stored corner expected at upright corner i. Three corners tell all eight
        // orientations apart.
        const Pixel corner = StoredCorner(turn.uprightCorners[size_t(i)]);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(HostSample(upright[i].x, upright[i].y, c),
                      stored[(size_t(corner.y) * kStoredWidth + size_t(corner.x)) * 3 + size_t(c)])
                << "upright corner " << i << " channel " << c;
    }

    // Placed in upright coordinates. The change must show at (storedX, storedY) in the stored
    // file.
    SetBrightPoint(40, 30);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), WriterRun::Next::Finished);
    EXPECT_TRUE(run->GetResult());
    // Run and buffer are released before the file is decoded again.
    run.reset();
    callbacks.releaseImageBuffer();

    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    // The writer keeps the stored size, not the upright one.
    EXPECT_EQ(written->Width(), uint32_t(kStoredWidth));
    EXPECT_EQ(written->Height(), uint32_t(kStoredHeight));
    const Change change = Compare(stored, Rgb8(path), kStoredWidth, turn.storedX, turn.storedY);
    EXPECT_GT(change.nearPoint, 10.0);
    // A JPEG is encoded again, so pixels far from the point may drift up to
    // JpegGenerationTolerance.
    EXPECT_LE(change.farAway, tiff ? 2 : JpegGenerationTolerance);
    EXPECT_EQ(OrientationTag(path, tiff), tag);
    EXPECT_EQ(fixtures::ReadMetadataItems(path), metadata);
    if (!tiff)
    {
        EXPECT_EQ(MetadataSegments(path), segments);
    }
}

// Gives names such as Tiff6 or Jpeg3.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<OrientationCase, bool>>& info)
{
    return (std::get<1>(info.param) ? "Tiff" : "Jpeg") + std::to_string(std::get<0>(info.param).tag);
}

// 8 orientations times 2 formats gives 16 tests.
INSTANTIATE_TEST_SUITE_P(EveryOrientation, UprightImageTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), CaseName);

} // namespace
