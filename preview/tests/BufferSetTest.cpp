#include "preview/FullImageBufferSet.h"
#include "preview/tests/PreviewTestSupport.h"

TEST(FullImageBufferSet, WithoutAFilterOnlySourceAndMask)
{
    FakeImage image(100, 60, 3, 1);
    FullImageBufferSet set(image.Record(), nullptr, nullptr, 8, nullptr, true);
    ASSERT_NE(set.GetSourceBuffer(), nullptr);
    EXPECT_TRUE(set.GetSourceBuffer()->IsValid());
    EXPECT_EQ(set.GetSourceBuffer()->GetScaledRect(), wxRect(0, 0, 13, 8));
    ASSERT_NE(set.GetMaskBuffer(), nullptr);
    EXPECT_TRUE(set.GetMaskBuffer()->IsValid());
    EXPECT_EQ(set.GetFilteredBuffer(), nullptr);
    EXPECT_EQ(set.GetSecondFilteredBuffer(), nullptr);
    set.Invalidate();
    set.PrepareFilter();
}

// The filter is not run before its preparation: the filtered blocks wait for the scheduler.
TEST(FullImageBufferSet, BuildsTheFilteredBlocksWithoutFilteringBeforeThePreparation)
{
    FakeImage image(100, 60, 3, 1);
    RecordingFilter filter(wxSize(100, 60), 3);
    FullImageBufferSet set(image.Record(), nullptr, &filter, 8, nullptr, true);
    EXPECT_EQ(filter.preparedSources, (std::vector<PreviewBuffer*>{set.GetSourceBuffer()}));
    ASSERT_NE(set.GetFilterData(), nullptr);
    EXPECT_EQ(set.GetFilterData()->GetScale(), 8);
    PreviewBufferFiltered* filtered = set.GetFilteredBuffer();
    ASSERT_NE(filtered, nullptr);
    EXPECT_FALSE(filtered->IsValid());
    EXPECT_FALSE(filtered->IsUpToDate());
    EXPECT_EQ(filtered->GetSourceBuffer(), set.GetSourceBuffer());
    ASSERT_NE(set.GetSecondFilteredBuffer(), nullptr);
    EXPECT_TRUE(set.GetSecondFilteredBuffer()->IsSecondFiltered());
    EXPECT_FALSE(set.GetSecondFilteredBuffer()->IsUpToDate());
    EXPECT_FALSE(filtered->IsSecondFiltered());
    EXPECT_EQ(filter.runs, 0);

    set.PrepareFilter();
    filtered->BeginCompute();
    EXPECT_TRUE(filtered->Compute());
    EXPECT_TRUE(filtered->IsValid());
    EXPECT_EQ(filter.runs, 1);
    set.Invalidate();
    EXPECT_FALSE(filtered->IsUpToDate());
    EXPECT_EQ(filter.runs, 1);
}

TEST(FullImageBufferSet, PreparationFollowsTheFiltersRequest)
{
    FakeImage image(3000, 2000, 3, 1);
    RecordingFilter filter(wxSize(3000, 2000), 3);
    FullImageBufferSet set(image.Record(), nullptr, &filter, 8, nullptr, false);
    filter.preparedSources.clear();

    // The default request: no regions, handed over as such.
    set.PrepareFilter();
    ASSERT_EQ(filter.regionCalls.size(), 1u);
    EXPECT_EQ(filter.regionCalls[0].first, nullptr);
    EXPECT_EQ(filter.regionCalls[0].second, 0);

    // One region at the set's own scale is the set's source, even when asked blockwise.
    filter.request = [](wxRect** regions, int* scale, int* count, bool* blockwise)
    {
        *regions = new wxRect[1]{wxRect(0, 0, 3000, 2000)};
        *scale = 8;
        *count = 1;
        *blockwise = true;
        return 0;
    };
    const size_t fills = image.requests.size();
    set.PrepareFilter();
    EXPECT_EQ(filter.preparedSources, (std::vector<PreviewBuffer*>{set.GetSourceBuffer()}));
    EXPECT_EQ(image.requests.size(), fills);

    // Blockwise at full resolution: 6 × 4 blocks of 512, the last column 440 and the last row 464
    // wide; a filter that is not finished is asked again and fed from the first block.
    filter.request = [](wxRect** regions, int* scale, int* count, bool* blockwise)
    {
        *regions = new wxRect[1]{wxRect(0, 0, 3000, 2000)};
        *scale = 1;
        *count = 1;
        *blockwise = true;
        return 0;
    };
    filter.unfinishedRounds = 1;
    filter.requests = 0;
    set.PrepareFilter();
    EXPECT_EQ(filter.requests, 2);
    ASSERT_EQ(filter.blocks.size(), 48u);
    EXPECT_EQ(filter.blocks[5].rect, wxRect(2560, 0, 440, 512));
    EXPECT_EQ(filter.blocks[23].rect, wxRect(2560, 1536, 440, 464));
    EXPECT_EQ(filter.blocks[23].total, 24);
    EXPECT_EQ(filter.blocks[23].index, 23);
    EXPECT_EQ(filter.blocks[24].index, 0);

    // Regions at another scale: one filled block each, all at once.
    filter.request = [](wxRect** regions, int* scale, int* count, bool* blockwise)
    {
        *regions = new wxRect[2]{wxRect(0, 0, 64, 64), wxRect(100, 100, 32, 32)};
        *scale = 2;
        *count = 2;
        *blockwise = false;
        return 0;
    };
    set.PrepareFilter();
    ASSERT_EQ(filter.regionCalls.size(), 2u);
    EXPECT_EQ(filter.regionCalls[1].second, 2);

    // A refusing request prepares nothing.
    filter.request = [](wxRect**, int*, int*, bool*) { return 1; };
    set.PrepareFilter();
    EXPECT_EQ(filter.regionCalls.size(), 2u);
}
