/*
 * Loads a real TIFF through the host's callbacks and checks the preview built over its record. A
 * preview buffer made before image loading is enabled stays invalid. Once loading is enabled and
 * the state advances, the image arrives in mode 11. A FullImageBufferSet at scale 8 then gives a
 * source buffer whose cells are the truncated means of 8 by 8 blocks of the decoded file. Its
 * filtered buffer, computed through a RecordingFilter, is expected to hold the bitwise complement
 * of each source sample.
 */
#include "host/HostCallbacks.h"
#include "host/tests/HostTestFiles.h"
#include "preview/FullImageBufferSet.h"
#include "preview/tests/PreviewTestSupport.h"

#include "platform/imaging/ImageDecoder.h"

namespace
{
const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
}

TEST_F(HostTest, PreviewFiltersARealImageThroughTheRecord)
{
    const int width = 203, height = 117;
    const std::string path = Tiff("scene.tif", width, height, 16);
    ImageHost host(&factory_);
    const HostCallbacks callbacks = MakeHostCallbacks();
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    callbacks.selectImage(0);

    // Before loading is enabled the host has nothing of this mode to give: the fill fails.
    PreviewBufferPS early(wxRect(0, 0, width, height), 8, 5, 11, host.Record(), true);
    early.Invalidate(true);
    EXPECT_FALSE(early.IsValid());

    callbacks.enableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, 0, 0});
    callbacks.callAdvanceState();
    ASSERT_TRUE(host.ImageLoaded());
    ASSERT_EQ(host.Record()->imageMode, 11);

    RecordingFilter filter(wxSize(width, height), 11);
    {
        // The set lives in its own scope, so it is destroyed before the image is removed at the
        // end of the test.
        FullImageBufferSet set(host.Record(), nullptr, &filter, 8, nullptr, true);
        PreviewBufferPS* source = set.GetSourceBuffer();
        PreviewBufferFiltered* filtered = set.GetFilteredBuffer();
        ASSERT_TRUE(source->IsValid());
        set.PrepareFilter();
        filtered->BeginCompute();
        ASSERT_TRUE(filtered->Compute());
        // Partial cells count: 203 / 8 is 25.375, giving 26 columns, and 117 / 8 is 14.625, giving
        // 15 rows.
        EXPECT_EQ(source->GetScaledRect(), wxRect(0, 0, 26, 15));

        std::unique_ptr<imaging::ImageDecoder> decoder;
        ASSERT_EQ(imaging::ImageDecoder::Open(path, {}, decoder), imaging::ImagingStatus::Ok);
        // Three 16-bit samples per pixel, so each row is width × 6 bytes and the buffer holds
        // size() × 2 bytes.
        std::vector<uint16_t> image(size_t(width) * height * 3);
        ASSERT_EQ(decoder->CopyPixels({0, 0, width, height}, imaging::PixelFormat::Format48bppRGB, width * 6,
                                      image.size() * 2, reinterpret_cast<uint8_t*>(image.data())),
                  imaging::ImagingStatus::Ok);
        // The last cell of a row holds 3 of 8 columns, of the last row 5 of 8 rows.
        for (const wxPoint cell : {wxPoint(0, 0), wxPoint(12, 7), wxPoint(25, 14)})
            for (int k = 0; k < 3; ++k)
            {
                // The expected value is the integer mean, so fractions are dropped; in the corner
                // cell the sum is divided by 15 pixels.
                uint64_t sum = 0, count = 0;
                for (int y = cell.y * 8; y < std::min(cell.y * 8 + 8, height); ++y)
                    for (int x = cell.x * 8; x < std::min(cell.x * 8 + 8, width); ++x, ++count)
                        sum += image[(size_t(y) * width + x) * 3 + k];
                void* data = nullptr;
                int pixel, row, plane;
                ASSERT_TRUE(source->GetPixelPointer(wxRect(cell.x * 8, cell.y * 8, 1, 1), 8, &data, &pixel,
                                                    &row, &plane, false));
                uint16_t sample;
                // Samples of one pixel lie plane bytes apart, so channel k starts k × plane bytes
                // past the returned pointer, and memcpy reads it without assuming alignment.
                std::memcpy(&sample, static_cast<uint8_t*>(data) + k * plane, 2);
                EXPECT_EQ(sample, sum / count) << cell.x << "," << cell.y << " " << k;
                ASSERT_TRUE(filtered->GetPixelPointer(wxRect(cell.x * 8, cell.y * 8, 1, 1), 8, &data, &pixel,
                                                      &row, &plane, false));
                uint16_t inverted;
                std::memcpy(&inverted, static_cast<uint8_t*>(data) + k * plane, 2);
                EXPECT_EQ(inverted, uint16_t(~sample));
            }
    }

    callbacks.removeImage(0);
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_FALSE(host.ImageLoaded());
}
