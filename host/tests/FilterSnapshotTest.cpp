#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/interface/PinxHandle.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FullImageBufferSet.h"
#include "preview/tests/PreviewTestSupport.h"
#include "qor/tests/support/WaitUntil.h"

namespace
{

const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr char kHistogram[] = "qor::Pinx.LevelsAndCurves.histogram";

bool HasHistogram(const DynamicParameters& store)
{
    HistogramValue histogram{0, 0, {}, nullptr};
    const bool found = store.GetHistogram(kHistogram, &histogram);
    for (double* channel : histogram.counts)
        delete[] channel;
    return found;
}

PinxHandle Point(int32_t x, float brightness)
{
    return PinxHandle{1, 1, x, 40, 10.0f, 0, 0, brightness, 0, 0, 0, 0, 0, 0, 0};
}

// The engine's filter over a synthetic image, driven by the preview's scheduler: the worker
// filters blocks while the GUI thread (this one) goes on changing the store.
class FilterSnapshotTest : public ::testing::Test
{
protected:
    FilterSnapshotTest()
    {
        store.SetInt("qor::Pinx.HandleCount", 1);
        store.SetHandle("qor::Pinx.Handle[0]", Point(30, 80));
        registry.LoadFilters("", true);
        filter = registry.GetFilterObject("qor::Pinx");
        filter->SetImageSize(wxSize(128, 96));
        filter->SetImageRect(wxRect(0, 0, 128, 96));
        filter->SetHostImageMode(3);
        set = std::make_unique<FullImageBufferSet>(image.Record(), nullptr, filter, 8, nullptr, true);
        set->PrepareFilter();
        // Prepared, the whole-image blocks are computed here, ahead of the blocks under test.
        for (PreviewBufferFiltered* whole : {set->GetFilteredBuffer(), set->GetSecondFilteredBuffer()})
        {
            whole->BeginCompute();
            whole->Compute();
        }
        manager = std::make_unique<FilterThreadManager>(1009, &sink, set.get());
    }
    ~FilterSnapshotTest() override
    {
        manager.reset();
        set.reset();
    }

    // Hands the block to the worker, then changes the point until the worker is done.
    void ComputeWhileChanging(PreviewBuffer* block)
    {
        const int generation = block->GetGeneration();
        manager->Enqueue(block);
        manager->Schedule();
        // A source that needs filling goes to the worker first; then the block.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                sink.Pump(manager.get());
                return block->IsInProgress();
            }));
        int change = 0;
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                // Many changes between looks, so that some fall inside the computation.
                for (int k = 0; k < 100 && block->GetGeneration() == generation; ++k)
                {
                    store.SetHandle("qor::Pinx.Handle[0]", Point(90 + change++ % 7, -60));
                    std::this_thread::yield();
                }
                return block->GetGeneration() != generation;
            }));
    }

    FakeImage image{128, 96, 3, 1};
    DynamicParametersHostRIR store;
    FilterRegistry registry{image.Record(), &store, {128, 96}, {0, 0, 128, 96}, 3};
    RIRFilterObject* filter = nullptr;
    CompletionSink sink;
    std::unique_ptr<FullImageBufferSet> set;
    std::unique_ptr<FilterThreadManager> manager;
};

TEST_F(FilterSnapshotTest, TheWorkerFiltersTheValuesOfItsHandOut)
{
    const wxRect rect(0, 0, 128, 96);
    wxRect sourceRect;
    filter->GetSourceRect(&sourceRect, rect, 2);
    auto* source = new PreviewBufferPS(sourceRect, 2, 5, 3, image.Record(), true);
    std::unique_ptr<FilterData> data(filter->CreateFilterData(2));
    auto* block = static_cast<PreviewBufferFiltered*>(
        filter->CreateFilteredBuffer(rect, 2, 3, sourceRect, source, data.get(), nullptr));

    ComputeWhileChanging(block);
    sink.WaitAndPump(manager.get());
    ASSERT_TRUE(block->IsValid());

    // The same area filtered here, on this thread, from the values the block was handed out with.
    store.SetHandle("qor::Pinx.Handle[0]", Point(30, 80));
    void* sourcePixels = nullptr;
    int sourcePixel = 0, sourceRow = 0, sourcePlane = 0;
    ASSERT_TRUE(
        source->GetRegion(sourceRect, 2, &sourcePixels, &sourcePixel, &sourceRow, &sourcePlane, false));
    void* blockPixels = nullptr;
    int pixel = 0, row = 0, plane = 0;
    ASSERT_TRUE(block->GetPixelPointer(rect, 2, &blockPixels, &pixel, &row, &plane, false));
    std::vector<uint8_t> expected(size_t(plane) * 3, 0);
    const wxRect sourceLevel(sourceRect.x / 2, sourceRect.y / 2, (sourceRect.width + 1) / 2,
                             (sourceRect.height + 1) / 2);
    const wxRect blockLevel(0, 0, 64, 48);
    ASSERT_EQ(filter->FilterRegion(2, &sourceLevel, sourcePixel, sourceRow, sourcePlane, sourcePixels,
                                   &blockLevel, pixel, row, plane, expected.data(), data.get()),
              0);
    int differing = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 48; ++y)
            differing += std::memcmp(static_cast<const uint8_t*>(blockPixels) + p * plane + y * row,
                                     expected.data() + p * plane + y * row, 64) != 0;
    EXPECT_EQ(differing, 0);

    delete block;
    delete source;
}

TEST_F(FilterSnapshotTest, TheHistogramReachesTheStoreWhenTheCompletionIsHandled)
{
    PreviewBufferFiltered* second = set->GetSecondFilteredBuffer();
    ASSERT_NE(second, nullptr);
    store.Remove(kHistogram);
    second->Invalidate(false);

    ComputeWhileChanging(second);
    // Computed, but its completion not yet handled: the store has not been written.
    EXPECT_FALSE(HasHistogram(store));
    sink.WaitAndPump(manager.get());
    EXPECT_TRUE(HasHistogram(store));
}

} // namespace
