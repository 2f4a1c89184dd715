#include <thread>

#include <gtest/gtest.h>

#include "host/RIRHost.h"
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
            record->parameterSuite->getintpar(record, "Written", &written);
        });
    worker.join();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(written, 5);
    EXPECT_FALSE(store.GetInt("qor::Pinx.Written", nullptr));

    host.ApplyQueuedWrites();
    EXPECT_EQ(store.GetIntValue("qor::Pinx.Written"), 5);
    EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), 2);
    host.RefreshSnapshot();
    std::thread([&] { host.GetIntPar("HandleCount", &seen); }).join();
    EXPECT_EQ(seen, 2);
}

} // namespace
