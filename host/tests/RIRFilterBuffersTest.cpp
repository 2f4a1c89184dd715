/*
 * Drives an RIRFilterObject over a RecordingFilterTable with PreviewBufferPS blocks of a 64 by 48
 * FakeImage in host mode 3. It checks the request records the filter receives: the first and last
 * flags of blockwise preparation, the reset carried only by the first request after ResetCaches,
 * and the mode, scale and factor RunFilter sends for a second filtered block.
 */
#include <memory>

#include <gtest/gtest.h>

#include "host/RIRFilterObject.h"
#include "host/tests/RecordingFilterTable.h"
#include "preview/tests/PreviewTestSupport.h"

namespace
{

const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The filter object over a recording table, with blocks of a synthetic 8-bit image.
class RIRFilterBuffersTest : public ::testing::Test
{
protected:
    // Each test starts with the filter set to host mode 3, the mode the blocks are built in.
    RIRFilterBuffersTest() { filter.SetHostImageMode(3); }

    std::unique_ptr<PreviewBufferPS> Block(const wxRect& rect, int scale)
    {
        auto block = std::make_unique<PreviewBufferPS>(rect, scale, 5, 3, image.Record(), true);
        block->Invalidate(true);
        return block;
    }

    FakeImage image{64, 48, 3, 1};
    RecordingFilterTable recorder;
    RIRFilterObject filter{recorder.Table(), 0, wxSize(64, 48), wxRect(0, 0, 64, 48), 3, "qor::Pinx"};
};

TEST_F(RIRFilterBuffersTest, BlockwisePreparationMarksTheFirstAndLastBlock)
{
    // Six blocks numbered 0 to 5 give flag 1 for the first, 2 for the last and 0 between; a single
    // block is both, 1 | 2 = 3.
    std::unique_ptr<PreviewBufferPS> block = Block(wxRect(0, 0, 32, 24), 1);
    for (int index = 0; index < 6; ++index)
        filter.PrepareBlock(block.get(), 0, 6, index, nullptr);
    filter.PrepareBlock(block.get(), 0, 1, 0, nullptr);
    std::vector<int32_t> flags;
    for (const rirPrepareRequest& request : recorder.prepareRequests)
        flags.push_back(request.flags);
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 0, 0, 0, 0, 2, 3}));
    EXPECT_EQ(recorder.prepareRequests[0].mode, 16);
    EXPECT_TRUE(recorder.preparedWithImage[0]);

    // The filter says whether it has built what it needs.
    bool finished = false;
    // The test expects finished to be true while the recorder leaves the grid-ready flag clear,
    // and false once it sets it.
    filter.PrepareBlock(block.get(), 0, 1, 0, &finished);
    EXPECT_TRUE(finished);
    recorder.setsGridReady = true;
    filter.PrepareBlock(block.get(), 0, 1, 0, &finished);
    EXPECT_FALSE(finished);
}

TEST_F(RIRFilterBuffersTest, OnlyTheFirstRequestAfterAResetCarriesIt)
{
    // At scale 4 the request's scale is 1/4 = 0.25; the second PrepareSource and the
    // PrepareRegions call after it carry reset 0.
    std::unique_ptr<PreviewBufferPS> source = Block(wxRect(0, 0, 64, 48), 4);
    filter.ResetCaches();
    filter.PrepareSource(source.get(), 0);
    filter.PrepareSource(source.get(), 0);
    PreviewBufferPS* one[] = {source.get()};
    filter.PrepareRegions(one, 1, 0, false);
    ASSERT_EQ(recorder.prepareRequests.size(), 3u);
    EXPECT_EQ(recorder.prepareRequests[0].reset, 1);
    EXPECT_EQ(recorder.prepareRequests[0].mode, 1);
    EXPECT_EQ(recorder.prepareRequests[0].scale, 0.25);
    EXPECT_EQ(recorder.prepareRequests[1].reset, 0);
    // One block: its rectangle is the request's region; the flag chooses mode 2 or 4.
    EXPECT_EQ(recorder.prepareRequests[2].mode, 4);
    EXPECT_TRUE(recorder.preparedWithImage[2]);
}

TEST_F(RIRFilterBuffersTest, RunFilterSendsModeOneForTheSecondFilteredBlock)
{
    std::unique_ptr<PreviewBufferPS> source = Block(wxRect(0, 0, 64, 48), 2);
    std::unique_ptr<FilterData> data(filter.CreateFilterData(2));
    // The second pass at scale 2 is expected to send mode 1 with scale 1/2, factor 2 and an area
    // 64 / 2 = 32 wide.
    for (const bool second : {false, true})
    {
        std::unique_ptr<PreviewBuffer> block(filter.CreateFilteredBuffer(
            wxRect(0, 0, 64, 48), 2, 3, wxRect(0, 0, 64, 48), source.get(), data.get(), nullptr));
        ASSERT_NE(wxDynamicCast(block.get(), RIRFilterBuffer), nullptr);
        block->SetSecondFiltered(second);
        block->AllocateStorage();
        EXPECT_EQ(filter.RunFilter(static_cast<PreviewBufferFiltered*>(block.get()), data.get()), 0);
    }
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].mode, 2);
    EXPECT_EQ(recorder.calls[1].mode, 1);
    EXPECT_EQ(recorder.calls[1].scale, 0.5);
    EXPECT_EQ(recorder.calls[1].factor, 2);
    EXPECT_EQ(recorder.calls[1].area.width, 32);
}

} // namespace
