/*
 * Checks a freshly built rirOrrery: its starting state, the alignment it takes from the active
 * kernel set, creation through CreateOrreryFilter when the host has no store, and the return of
 * cached images to the host on destruction. The fixture resets the kernel choice to undecided
 * after each test, so that a forced set does not carry into later tests.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/Orrery.h"
#include "engine/tests/support/TestHost.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"

namespace
{

using enginetest::TestHost;

class Orrery : public ::testing::Test
{
protected:
    void TearDown() override { SetKernelImplementation(qorKernelSetUndecided); }

    TestHost host;
};

TEST_F(Orrery, StartsWithNoPointsEveryAdjustmentInEffectAndItsOwnPool)
{
    rirOrrery filter(host.Record());
    // Construction writes a HandleCount of 0 to the host and starts with no points and no inking
    // flags.
    EXPECT_EQ(host.Int("HandleCount"), 0);
    EXPECT_EQ(filter.HandleCount(), 0);
    EXPECT_EQ(filter.InkedFlags(), 0);
    const MuteSwitches& mutes = filter.Mutes();
    EXPECT_TRUE(mutes.hue && mutes.red && mutes.green && mutes.blue && mutes.warmth && mutes.shadow);
    // The filter owns a pool of at least two threads. Its grid is not built yet, the prep cache
    // has capacity 40 and the LSC cache keeps 30.
    EXPECT_GE(filter.Pool().threadCount(), 2);
    EXPECT_FALSE(filter.Grid().Built());
    EXPECT_EQ(filter.PrepCache().Capacity(), 40);
    EXPECT_EQ(filter.LscCache().Keep(), 30);
}

TEST_F(Orrery, AlignmentFollowsTheKernelSet)
{
    struct Case
    {
        int32_t kernelSet, alignment;
    };
    // The SSE and SSE2 sets give alignment 16; the portable and AltiVec sets give 4.
    for (const Case c : {Case{qorKernelSetPortable, 4}, Case{qorKernelSetSse, 16}, Case{qorKernelSetSse2, 16},
                         Case{qorKernelSetAltivec, 4}})
    {
        SetKernelImplementation(c.kernelSet);
        rirOrrery filter(host.Record());
        EXPECT_EQ(filter.Alignment(), c.alignment) << c.kernelSet;
    }
}

TEST_F(Orrery, AHostWithoutAStoreStillGetsAFilter)
{
    host.SetStoreAvailable(false);
    void* filter = CreateOrreryFilter(host.Record());
    ASSERT_NE(filter, nullptr);
    // The pointer CreateOrreryFilter returns is a rirFilter, and its table is used to destroy it.
    rirFilterTable* table = static_cast<rirFilter*>(filter)->Table();
    EXPECT_EQ(table->filterdestroy(table), 0);
}

TEST_F(Orrery, DestructionFreesTheCachedImagesThroughTheHost)
{
    // LiveImages counts across all hosts, so the check compares against the count taken before the
    // scope.
    const int before = TestHost::LiveImages();
    {
        rirOrrery filter(host.Record());
        const qorRect area{0, 0, 16, 16};
        TileCacheEntryPrep prep;
        prep.factor = 1;
        // Both images are made through the filter's own host. Leaving the scope must free both
        // through that host and free nothing the host did not make.
        prep.image = filter.Host().Images().CreateImage(16, 16, 1, 96, &area);
        filter.PrepCache().Insert(prep);
        TileCacheEntryLSC lsc;
        lsc.factor = 1;
        lsc.image = filter.Host().Images().CreateImage(16, 16, 2, 16, &area);
        filter.LscCache().Insert(lsc);
        EXPECT_EQ(TestHost::LiveImages(), before + 2);
    }
    EXPECT_EQ(TestHost::LiveImages(), before);
    EXPECT_EQ(TestHost::ForeignFrees(), 0);
}

} // namespace
