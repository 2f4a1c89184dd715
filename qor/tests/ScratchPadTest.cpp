/*
 * Tests ScratchPad, which hands each calling thread a reusable buffer. Sizes up to 1023 come from
 * an inline buffer, and larger ones from a heap buffer that is kept and reused for any request it
 * can hold. The tests also check that concurrent threads get distinct buffers, that nine threads
 * grow the slot table to 16, and that the global pad is rebuilt after being freed.
 */
#include "qor/thread/ScratchPad.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using qor::thread::ScratchPad;

TEST(ScratchPadTest, SmallSizesUseTheInlineBufferAndLargeOnesAHeapBuffer)
{
    ScratchPad pad;
    char* inlineBuffer = pad.getBuffer(1023);
    char* heap = pad.getBuffer(1024);
    EXPECT_NE(heap, inlineBuffer);
    // Writing the last byte relies on the heap buffer holding the full 1024 bytes.
    heap[1023] = 'x';
    EXPECT_EQ(pad.getBuffer(500), inlineBuffer);
    // An equal request returns the same heap buffer. 2000 needs a larger one, which then also
    // serves 1500.
    EXPECT_EQ(pad.getBuffer(1024), heap);
    char* larger = pad.getBuffer(2000);
    larger[1999] = 'y';
    EXPECT_EQ(pad.getBuffer(1500), larger);
}

TEST(ScratchPadTest, EachThreadGetsItsOwnBufferAndANinthThreadGrowsTheSlots)
{
    ScratchPad pad;
    EXPECT_EQ(pad.slotCount(), 0u);
    constexpr int threads = 9;
    std::vector<char*> buffers(threads);
    std::atomic<int> arrived = 0;
    std::vector<std::thread> workers;
    // Every thread stays alive until all have asked, so no thread id is reused.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                // Every thread asks for a small size, so the distinct pointers come from
                // per-thread slots, not from separate heap growth.
                buffers[std::size_t(t)] = pad.getBuffer(16);
                ++arrived;
                while (arrived < threads)
                    std::this_thread::yield();
            });
    for (auto& worker : workers)
        worker.join();
    // With nine threads asking, the slot table ends at 16 slots.
    EXPECT_EQ(pad.slotCount(), 16u);
    for (int a = 0; a < threads; ++a)
        for (int b = a + 1; b < threads; ++b)
            EXPECT_NE(buffers[std::size_t(a)], buffers[std::size_t(b)]);
}

TEST(ScratchPadTest, GlobalPadIsMadeAgainAfterBeingFreed)
{
    qor::thread::ScratchPad& first = qor::thread::globalScratchPad();
    EXPECT_EQ(&qor::thread::globalScratchPad(), &first);
    first.getBuffer(4000);
    qor::thread::freeGlobalScratchPad();
    // After freeing, the next call builds a new pad, which has no slots yet.
    EXPECT_EQ(qor::thread::globalScratchPad().slotCount(), 0u);
}

} // namespace
