/*
 * Exercises the two tile caches on a test host. Entries are keyed by factor and area, Insert
 * stamps each entry from a use counter, and Find advances that counter on a hit. When the cache is
 * full, it drops its least recently stamped entries down to the keep limit before inserting. The
 * fixture creates each inserted image through the host proxy and, in TearDown, checks that the
 * host's live image count is back where it started, so every image handed to a cache must be freed
 * by it. A final case checks the large-area rule.
 */
#include <gtest/gtest.h>

#include "engine/TileCache.h"
#include "engine/tests/support/TestHost.h"

namespace
{

using enginetest::TestHost;

// Builds keys and owns the host whose live image count TearDown compares with the count taken when
// the fixture was built.
class TileCacheTest : public ::testing::Test
{
protected:
    // Only factor and area are set, with a 64 x 64 area unless given; other fields keep the
    // struct's defaults.
    TileCacheEntryPrep Key(int32_t factor, int32_t x, int32_t y, int32_t width = 64, int32_t height = 64)
    {
        TileCacheEntryPrep entry;
        entry.factor = factor;
        entry.x = x;
        entry.y = y;
        entry.width = width;
        entry.height = height;
        return entry;
    }

    // Inserts a fresh image under the key and returns the stamp it was given.
    int32_t Add(PrepTileCache& cache, TileCacheEntryPrep entry)
    {
        // The image is just large enough to hold a 4 x 4 area at the entry's corner. The stamp is
        // read from the entry after Insert has filled it in.
        const qorRect area{entry.x, entry.y, 4, 4};
        entry.image = proxy.Images().CreateImage(entry.x + 4, entry.y + 4, 1, 96, &area);
        cache.Insert(entry);
        return entry.stamp;
    }

    void TearDown() override { EXPECT_EQ(TestHost::LiveImages(), liveBefore); }

    TestHost host;
    rirHostProxy proxy{host.Record()};
    // Taken while members are constructed, before the test body creates any image.
    int liveBefore = TestHost::LiveImages();
};

TEST_F(TileCacheTest, AFindInAnEmptyCacheMissesAndLeavesTheCounter)
{
    PrepTileCache cache(&proxy);
    auto entry = Key(1, 0, 0);
    EXPECT_FALSE(cache.Find(entry));
    EXPECT_EQ(cache.UseCounter(), 0);
    EXPECT_EQ(entry.image, nullptr);
}

TEST_F(TileCacheTest, OnlyTheIdenticalFactorAndAreaHit)
{
    PrepTileCache cache(&proxy);
    Add(cache, Key(1, 0, 512));
    struct Case
    {
        const char* what;
        TileCacheEntryPrep key;
        bool hit;
    };
    const Case cases[] = {
        {"same factor and area", Key(1, 0, 512), true},
        {"other factor", Key(2, 0, 512), false},
        {"x and y swapped", Key(1, 512, 0), false},
        {"area inside the cached one", Key(1, 8, 520, 32, 32), false},
    };
    for (const Case& c : cases)
    {
        auto entry = c.key;
        // A key inside the cached area still misses, so lookups match exactly rather than by
        // containment.
        EXPECT_EQ(cache.Find(entry), c.hit) << c.what;
        EXPECT_EQ(entry.image != nullptr, c.hit) << c.what;
    }
}

TEST_F(TileCacheTest, AHitRefreshesTheStampFromTheCounter)
{
    PrepTileCache cache(&proxy);
    // Stamps count from 0: the two inserts get 0 and 1, the hit gets 2, and the counter moves on
    // to 3.
    EXPECT_EQ(Add(cache, Key(1, 0, 0)), 0);
    EXPECT_EQ(Add(cache, Key(1, 64, 0)), 1);
    auto entry = Key(1, 0, 0);
    ASSERT_TRUE(cache.Find(entry));
    EXPECT_EQ(entry.stamp, 2);
    EXPECT_EQ(cache.UseCounter(), 3);
}

TEST_F(TileCacheTest, AnInsertIntoAFullCacheReleasesTheTenLeastRecentlyUsed)
{
    PrepTileCache cache(&proxy);
    for (int i = 0; i < 40; ++i)
    {
        Add(cache, Key(1, 64 * i, 0));
    }
    auto survivor = Key(1, 64 * 3, 0);
    // The hit restamps entry 3 as 40, the newest of all, so it survives the coming release.
    ASSERT_TRUE(cache.Find(survivor));
    const int live = TestHost::LiveImages();

    // The cache is full at its capacity of 40. This insert first drops the ten stalest entries,
    // with stamps 0, 1, 2 and 4 to 10, leaving 30, then adds one for 31.
    Add(cache, Key(1, 0, 64));

    EXPECT_EQ(cache.Size(), 31);
    EXPECT_EQ(TestHost::LiveImages(), live - 10 + 1);
    auto found = Key(1, 64 * 3, 0);
    EXPECT_TRUE(cache.Find(found));
    // These finds miss, which leaves the counter and the remaining stamps alone.
    for (int i : {0, 1, 2, 4, 10})
    {
        auto gone = Key(1, 64 * i, 0);
        EXPECT_FALSE(cache.Find(gone)) << i;
    }
    auto kept = Key(1, 64 * 11, 0);
    EXPECT_TRUE(cache.Find(kept));
}

TEST_F(TileCacheTest, InvalidLimitsChangeNothing)
{
    PrepTileCache cache(&proxy);
    for (int i = 0; i < 3; ++i)
    {
        Add(cache, Key(1, 64 * i, 0));
    }
    // A zero capacity, a keep not below the capacity and a negative keep are each refused. The
    // defaults 40 and 30 stay, and no entry is dropped.
    for (auto [capacity, keep] : {std::pair{0, 0}, std::pair{5, 5}, std::pair{5, -1}})
    {
        cache.SetLimits(capacity, keep);
        EXPECT_EQ(cache.Capacity(), 40);
        EXPECT_EQ(cache.Keep(), 30);
        EXPECT_EQ(cache.Size(), 3);
    }
}

TEST_F(TileCacheTest, LimitsOneAndZeroKeepOnlyTheNewestEntry)
{
    PrepTileCache cache(&proxy);
    for (int i = 0; i < 12; ++i)
    {
        Add(cache, Key(1, 64 * i, 0));
    }
    const int live = TestHost::LiveImages();
    // Lowering the limits trims at once, down to the keep of 0, freeing all twelve images.
    cache.SetLimits(1, 0);
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_EQ(TestHost::LiveImages(), live - 12);
    for (int i = 0; i < 3; ++i)
    {
        // Each insert finds the cache full at 1, drops to 0 and adds the new entry, so only the
        // last one, Key(2, 128, 0), remains.
        Add(cache, Key(2, 64 * i, 0));
        EXPECT_EQ(cache.Size(), 1);
    }
    auto newest = Key(2, 128, 0);
    EXPECT_TRUE(cache.Find(newest));
}

TEST_F(TileCacheTest, MakingRoomReleasesBeforehandWhatTheNextInsertWould)
{
    PrepTileCache cache(&proxy);
    cache.SetLimits(1, 0);
    Add(cache, Key(1, 0, 0));
    const int live = TestHost::LiveImages();
    // MakeRoom performs the release an insert into a full cache would, without inserting anything.
    cache.MakeRoom();
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_EQ(TestHost::LiveImages(), live - 1);
    Add(cache, Key(1, 64, 0));
    EXPECT_EQ(cache.Size(), 1);
    // Below the capacity there is room already.
    cache.SetLimits(3, 1);
    cache.MakeRoom();
    EXPECT_EQ(cache.Size(), 1);
}

TEST_F(TileCacheTest, ClearFreesEveryImageOnceAndKeepsCountingStamps)
{
    PrepTileCache cache(&proxy);
    int32_t lastStamp = 0;
    for (int i = 0; i < 5; ++i)
    {
        lastStamp = Add(cache, Key(1, 64 * i, 0));
    }
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_EQ(TestHost::ForeignFrees(), 0);
    auto entry = Key(1, 0, 0);
    EXPECT_FALSE(cache.Find(entry));
    // Clear empties the entries but not the counter, so stamps keep rising after it.
    EXPECT_GT(Add(cache, Key(1, 0, 0)), lastStamp);
}

TEST_F(TileCacheTest, DestroyingTheCacheFreesItsImages)
{
    {
        // The LSC cache must also free its image when it goes out of scope.
        LscTileCache cache(&proxy);
        TileCacheEntryLSC entry;
        entry.factor = 1;
        entry.width = entry.height = 8;
        const qorRect area{0, 0, 8, 8};
        entry.image = proxy.Images().CreateImage(8, 8, 2, 16, &area);
        cache.Insert(entry);
    }
    // TearDown checks that nothing is left alive.
}

TEST(TileCacheLargeArea, MoreThan300000PixelsOutsideFactor8)
{
    struct Case
    {
        qorRect area;
        int32_t factor;
        bool large;
    };
    const Case cases[] = {
        {{0, 0, 600, 500}, 1, false},  {{0, 0, 301, 1000}, 1, true},   {{0, 0, 301, 1000}, 2, true},
        {{0, 0, 301, 1000}, 8, false}, {{0, 0, 4000, 4000}, 8, false},
    };
    for (const Case& c : cases)
    {
        // The rule is strictly more than 300000 pixels. 600 x 500 is exactly 300000 and not large,
        // and 301 x 1000 is large at factors 1 and 2. At factor 8 neither area is large, not even
        // 4000 x 4000.
        EXPECT_EQ(IsLargeCacheArea(c.area, c.factor), c.large) << c.area.width << "x" << c.area.height;
    }
}

} // namespace
