// Frames stored turned or mirrored under an EXIF orientation are read upright, whole or in part.

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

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

// Stored size, unequal, so that a turn which swaps the axes shows in the upright size: 37 × 29
// stored reads as 29 × 37 under tags 5 to 8.
constexpr uint32_t kWidth = 37; // stored
constexpr uint32_t kHeight = 29;

// One EXIF orientation tag and the map from an upright pixel back to the stored pixel it must
// show, against which every pixel read is checked.
struct TurnCase
{
    uint16_t tag;
    // The stored position of upright pixel (x, y).
    std::function<UprightPoint(int32_t x, int32_t y)> stored;
};

// Last column and row of the stored frame, from which the mirrored cases count back.
const int32_t kRight = kWidth - 1;
const int32_t kBottom = kHeight - 1;

// Example for tag 6: the upright frame is 29 wide and 37 high, and upright (0, 0) shows stored (0,
// 28) while upright (28, 36) shows stored (36, 0).
const TurnCase kTurns[] = {
    {1,
     [](int32_t x, int32_t y) {
         return UprightPoint{x, y};
     }},
    {2,
     [](int32_t x, int32_t y) {
         return UprightPoint{kRight - x, y};
     }},
    {3,
     [](int32_t x, int32_t y) {
         return UprightPoint{kRight - x, kBottom - y};
     }},
    {4,
     [](int32_t x, int32_t y) {
         return UprightPoint{x, kBottom - y};
     }},
    {5,
     [](int32_t x, int32_t y) {
         // Tag 5 is a transpose: upright (x, y) is stored (y, x).
         return UprightPoint{y, x};
     }},
    {6,
     [](int32_t x, int32_t y) {
         return UprightPoint{y, kBottom - x};
     }},
    {7,
     [](int32_t x, int32_t y) {
         return UprightPoint{kRight - y, kBottom - x};
     }},
    {8,
     [](int32_t x, int32_t y) {
         return UprightPoint{kRight - y, x};
     }},
};

class UprightPixelsTest : public ::testing::TestWithParam<TurnCase>
{
};

TEST_P(UprightPixelsTest, EveryPixelOfTheFrameAndOfAPartLandsOnceWhereItIsSeen)
{
    const TurnCase& turn = GetParam();
    testing::ScratchFolder folder;
    const std::string path = folder.File("turned.tif");
    testing::TiffFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    // A plain TIFF is written first and the orientation is added afterwards as metadata, so the
    // stored pixels are the same for every tag.
    testing::WriteTiff(path, fixture);
    testing::MetadataFixture metadata;
    metadata.orientation = turn.tag;
    testing::AddMetadata(path, metadata);

    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    // Tags 5 to 8 turn by a quarter, so they swap width and height; tags 1 to 4 keep them.
    const bool swapped = turn.tag >= 5;
    const auto width = int32_t(swapped ? kHeight : kWidth);
    const auto height = int32_t(swapped ? kWidth : kHeight);
    EXPECT_EQ(decoder->Width(), kWidth);
    EXPECT_EQ(decoder->UprightWidth(), uint32_t(width));
    EXPECT_EQ(decoder->UprightHeight(), uint32_t(height));

    // The whole upright frame and an 11 × 7 part at (3, 5); the part ends at column 14 and row 12,
    // inside even the 29-wide frame.
    for (const PixelRect rect : {PixelRect{0, 0, width, height}, PixelRect{3, 5, 11, 7}})
    {
        // Counts the writes to each upright pixel, so that a pixel delivered twice, or one outside
        // the rectangle, shows up and not only a wrong colour.
        std::vector<int> writes(size_t(width) * height, 0);
        std::vector<uint8_t> pixels(writes.size() * 3, 0);
        const ImagingStatus status =
            decoder->ReadUpright(rect, PixelFormat::Format24bppRGB,
                                 [&](const UprightRun& run)
                                 {
                                     // Pixel i of a run lies at start + i × step: a run at (2, 5)
                                     // with step (0, 1) and count 3 covers (2, 5), (2, 6) and (2,
                                     // 7), so a run can go down a column as well as along a row.
                                     for (uint32_t i = 0; i < run.count; ++i)
                                     {
                                         const int32_t x = run.start.x + int32_t(i) * run.step.x;
                                         const int32_t y = run.start.y + int32_t(i) * run.step.y;
                                         // Checked before indexing, so a run that leaves the
                                         // upright frame makes the callback return false rather
                                         // than write past the vectors.
                                         if (x < 0 || y < 0 || x >= width || y >= height)
                                             return false;
                                         const size_t at = size_t(y) * width + x;
                                         ++writes[at];
                                         std::copy_n(run.pixels + i * 3, 3, pixels.begin() + at * 3);
                                     }
                                     return true;
                                 });
        ASSERT_EQ(status, ImagingStatus::Ok);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const bool inside =
                    x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
                const size_t at = size_t(y) * width + x;
                // Every pixel inside the rectangle is written exactly once, and every pixel
                // outside it never.
                ASSERT_EQ(writes[at], inside ? 1 : 0) << "upright " << x << ", " << y;
                if (!inside)
                    continue;
                // The expected colour is the fixture's pattern at the stored position that the
                // turn maps this upright pixel to.
                const UprightPoint source = turn.stored(x, y);
                for (uint32_t c = 0; c < 3; ++c)
                    ASSERT_EQ(pixels[at * 3 + c],
                              testing::PatternSample(uint32_t(source.x), uint32_t(source.y), c, 255))
                        << "upright " << x << ", " << y;
            }
    }

    // The stored frame's rectangle lies outside a turned one.
    const ImagingStatus whole =
        decoder->ReadUpright({0, 0, int32_t(kWidth), int32_t(kHeight)}, PixelFormat::Format24bppRGB,
                             [](const UprightRun&) { return true; });
    // Under a swapping tag the stored rectangle, 37 wide, is wider than the 29-wide upright frame;
    // otherwise it is exactly the upright frame.
    EXPECT_EQ(whole, swapped ? ImagingStatus::InvalidArgument : ImagingStatus::Ok);
}

std::string TagName(const ::testing::TestParamInfo<TurnCase>& info)
{
    // Gives each instance its tag in its name, for example Orientation6.
    return "Orientation" + std::to_string(info.param.tag);
}

INSTANTIATE_TEST_SUITE_P(EveryOrientation, UprightPixelsTest, ::testing::ValuesIn(kTurns), TagName);

} // namespace
} // namespace imaging
