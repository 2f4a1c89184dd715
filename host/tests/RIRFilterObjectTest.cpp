/*
 * Checks the request records RIRFilterObject fills for a 1000 by 700 image over a
 * RecordingFilterTable. It covers how a block's source rectangle is asked at the block's level,
 * then mapped back and clipped to the image. It also covers how prepare and region requests carry
 * mode, scale and a reset only once after ResetCaches, how FilterRegion describes the caller's
 * memory, and how host image modes map to the filter's.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/RIRFilterObject.h"
#include "host/tests/RecordingFilterTable.h"

namespace
{

// Field-by-field equality for qorRect, used through EXPECT_TRUE in these tests.
bool operator==(const qorRect& a, const qorRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class RIRFilterObjectTest : public ::testing::Test
{
protected:
    RecordingFilterTable recorder;
    RIRFilterObject filter{recorder.Table(), 0, wxSize(1000, 700), wxRect(0, 0, 1000, 700), 3, "qor::Pinx"};
};

TEST_F(RIRFilterObjectTest, SourceRectAsksTheFilterAtTheBlocksLevel)
{
    wxRect out;
    // At scale 4 the filter sees a 1000 / 4 by 700 / 4 = 250 by 175 image, and the block (512, 0,
    // 488, 512) becomes (128, 0, 122, 128) with scale 0.25.
    filter.GetSourceRect(&out, wxRect(512, 0, 488, 512), 4);
    ASSERT_EQ(recorder.rectRequests.size(), 1u);
    const rirRectRequest& request = recorder.rectRequests[0];
    EXPECT_EQ(request.width, 250);
    EXPECT_EQ(request.height, 175);
    EXPECT_TRUE(request.requested == (qorRect{128, 0, 122, 128}));
    EXPECT_TRUE(request.required == request.requested);
    EXPECT_EQ(request.scale, 0.25);
    EXPECT_EQ(out, wxRect(512, 0, 488, 512));

    // What the filter asks for is cut to the image and starts no left of 0; beyond the image it is
    // empty, never of a negative size.
    struct Case
    {
        qorRect required;
        wxRect expected;
    };
    // Each required rectangle is scaled up by 4 and clipped. (100, 150, 60, 60) becomes (400, 600,
    // 240, 240), cut at height 700 to 100 rows. (-3, -2) becomes (-12, -8), so 40 - 12 = 28 and 40
    // - 8 = 32 remain. (300, 200) lands at (1200, 800), past the image, with size 0.
    const Case cases[] = {
        {{100, 150, 60, 60}, wxRect(400, 600, 240, 100)},
        {{-3, -2, 10, 10}, wxRect(0, 0, 28, 32)},
        {{300, 200, 10, 10}, wxRect(1200, 800, 0, 0)},
    };
    for (const Case& c : cases)
    {
        recorder.required = c.required;
        filter.GetSourceRect(&out, wxRect(512, 0, 488, 512), 4);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(RIRFilterObjectTest, PrepareRequestsCarryModeScaleAndResetOnce)
{
    filter.ResetCaches();
    wxRect* regions = nullptr;
    int regionScale = 0;
    int count = -1;
    bool blockwise = true;
    // With no regions from the filter, the outputs come back as count 0, no array, scale 1 and not
    // blockwise. A true second argument is recorded as mode 2 and false as mode 4, and only the
    // first carries reset 1.
    EXPECT_EQ(filter.GetPrepareRequest(4, true, &regions, &regionScale, &count, &blockwise), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    EXPECT_EQ(regionScale, 1);
    EXPECT_FALSE(blockwise);
    filter.GetPrepareRequest(4, false, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(recorder.regionRequests.size(), 2u);
    EXPECT_EQ(recorder.regionRequests[0].mode, 2);
    EXPECT_EQ(recorder.regionRequests[0].reset, 1);
    EXPECT_EQ(recorder.regionRequests[0].width, 250);
    EXPECT_EQ(recorder.regionRequests[0].fullWidth, 1000);
    EXPECT_EQ(recorder.regionRequests[1].mode, 4);
    EXPECT_EQ(recorder.regionRequests[1].reset, 0);

    // One whole-image region to be fed in blocks, at full resolution.
    recorder.regionFlags = RIR_REGIONS_WHOLE_IMAGE;
    recorder.regions = {{0, 0, 1000, 700}};
    ASSERT_EQ(filter.GetPrepareRequest(4, true, &regions, &regionScale, &count, &blockwise), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(regionScale, 1);
    EXPECT_TRUE(blockwise);
    EXPECT_EQ(regions[0], wxRect(0, 0, 1000, 700));
    // The regions array is handed to the caller, which frees it with delete[].
    delete[] regions;

    // Regions at the call's level come back at full resolution, on the level's grid.
    recorder.regionFlags = 1;
    recorder.regions = {{10, 20, 5, 5}};
    // Region (10, 20, 5, 5) at the level of scale 4 comes back as (40, 80, 20, 20) with
    // regionScale 4.
    ASSERT_EQ(filter.GetPrepareRequest(4, true, &regions, &regionScale, &count, &blockwise), 0);
    EXPECT_EQ(regionScale, 4);
    EXPECT_FALSE(blockwise);
    EXPECT_EQ(regions[0], wxRect(40, 80, 20, 20));
    delete[] regions;

    // A failing filter's answer is passed on with nothing handed out.
    recorder.result = 7;
    EXPECT_EQ(filter.GetPrepareRequest(4, true, &regions, &regionScale, &count, &blockwise), 7);
    EXPECT_EQ(count, 0);
}

TEST_F(RIRFilterObjectTest, PreparationsWithoutBuffers)
{
    filter.ResetCaches();
    // Called twice with no buffers, so that only the first of the two recorded requests carries
    // the reset.
    EXPECT_EQ(filter.PrepareRegions(nullptr, 0, 0, true), 0);
    EXPECT_EQ(filter.PrepareRegions(nullptr, 0, 0, true), 0);
    ASSERT_EQ(recorder.prepareRequests.size(), 2u);
    const rirPrepareRequest& request = recorder.prepareRequests[0];
    EXPECT_EQ(request.image, nullptr);
    EXPECT_EQ(request.mode, 1);
    EXPECT_EQ(request.scale, 1.0);
    EXPECT_EQ(request.withImage, 0);
    EXPECT_EQ(request.flags, 3);
    EXPECT_EQ(request.region, nullptr);
    EXPECT_EQ(recorder.prepareRequests[0].reset, 1);
    EXPECT_EQ(recorder.prepareRequests[1].reset, 0);
}

TEST_F(RIRFilterObjectTest, FilterRegionWrapsTheCallersMemory)
{
    std::vector<uint8_t> source(64 * 3 * 16, 0);
    std::vector<uint8_t> destination(64 * 3 * 16, 0);
    const wxRect area(0, 0, 16, 16);
    // n 1 is recorded as mode 4, scale 1.0 and factor 1; n 2 as mode 2 with scale 1/2, with the
    // area passed on unchanged.
    for (const int n : {1, 2})
    {
        EXPECT_EQ(filter.FilterRegion(n, &area, 1, 64, 64 * 16, source.data(), &area, 1, 64, 64 * 16,
                                      destination.data(), nullptr),
                  0);
    }
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].mode, 4);
    EXPECT_EQ(recorder.calls[0].scale, 1.0);
    EXPECT_EQ(recorder.calls[0].factor, 1);
    EXPECT_EQ(recorder.calls[1].mode, 2);
    EXPECT_EQ(recorder.calls[1].scale, 0.5);
    EXPECT_TRUE(recorder.calls[1].area == (qorRect{0, 0, 16, 16}));
    EXPECT_EQ(recorder.calls[1].reserved, 0);
}

TEST_F(RIRFilterObjectTest, ModesMapToEightOrSixteenBitRgb)
{
    struct Case
    {
        int hostMode;
        int filterMode;
        bool handled;
    };
    // Host modes 1, 3, 4 and 9 map to 3 and modes 10 to 13 map to 11, but only 3 and 11 themselves
    // are handled; mode 5 maps to -1.
    const Case cases[] = {{1, 3, false},  {3, 3, true},    {4, 3, false},   {9, 3, false}, {10, 11, false},
                          {11, 11, true}, {12, 11, false}, {13, 11, false}, {5, -1, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MapToFilterImageMode(c.hostMode), c.filterMode) << c.hostMode;
        EXPECT_EQ(filter.HandlesImageMode(c.hostMode), c.handled) << c.hostMode;
    }
    filter.SetHostImageMode(10);
    EXPECT_EQ(filter.GetImageMode(), 11);
    EXPECT_EQ(filter.GetBytesPerChannel(), 2);
    // An unmapped host mode leaves image mode -1, one byte and one channel.
    filter.SetHostImageMode(5);
    EXPECT_EQ(filter.GetImageMode(), -1);
    EXPECT_EQ(filter.GetBytesPerChannel(), 1);
    EXPECT_EQ(filter.GetChannels(), 1);
    EXPECT_EQ(filter.GetBufferLayout(), 5);
    EXPECT_EQ(filter.GetCost(nullptr), 0);
}

} // namespace
