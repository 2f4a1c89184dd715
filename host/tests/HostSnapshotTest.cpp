#include <thread>

#include <gtest/gtest.h>

#include "host/RIRHost.h"
#include "image/HistogramValue.h"
#include "params/DynamicParametersHostRIR.h"

namespace
{

// Another thread than the one that made the host reads the snapshot and queues its writes, so the
// store, which has no lock, is only ever used by its own thread.
TEST(HostSnapshotTest, OtherThreadsReadTheSnapshotAndQueueTheirWrites)
{
    DynamicParametersHostRIR store;
    store.SetInt("qor::Pinx.HandleCount", 1);
    RIRHost host(nullptr, "qor::Pinx", &store);
    host.RefreshSnapshot();
    store.SetInt("qor::Pinx.HandleCount", 2);

    int32_t seen = 0;
    int32_t written = 0;
    std::thread worker(
        [&]
        {
            RIRHostRecord* record = host.GetRecord();
            record->parameterSuite->getintpar(record, "HandleCount", &seen);
            record->parameterSuite->setintpar(record, "Written", 5);
            // The filter's value is its own again once the call returns.
            double counts[3][2] = {{1, 0}, {0, 1}, {0.5, 0.5}};
            const HistogramValue histogram{3, 2, {counts[0], counts[1], counts[2], nullptr}, nullptr};
            record->parameterSuite->sethistogrampar(record, "LevelsAndCurves.histogram", &histogram);
            counts[2][0] = 7;
            record->parameterSuite->getintpar(record, "Written", &written);
        });
    worker.join();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(written, 5);
    EXPECT_FALSE(store.GetInt("qor::Pinx.Written", nullptr));

    host.ApplyQueuedWrites();
    EXPECT_EQ(store.GetIntValue("qor::Pinx.Written"), 5);
    HistogramValue histogram{0, 0, {}, nullptr};
    ASSERT_TRUE(store.GetHistogram("qor::Pinx.LevelsAndCurves.histogram", &histogram));
    EXPECT_EQ(histogram.channels, 3);
    EXPECT_EQ(histogram.counts[2][0], 0.5);
    for (double* channel : histogram.counts)
        delete[] channel;
    EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), 2);
    host.RefreshSnapshot();
    std::thread([&] { host.GetIntPar("HandleCount", &seen); }).join();
    EXPECT_EQ(seen, 2);
}

} // namespace
