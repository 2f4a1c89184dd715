/*
 * Checks ClassifyFinishedJob, which compares a finished job's buffer with the filtered buffer and
 * an optional second buffer.
 */
#include <gtest/gtest.h>

#include "mainwindow/FinishedJob.h"

namespace
{
TEST(FinishedJob, TheFirstFilteredBufferQueuesTheSecondAndTheLastCompletes)
{
    int filtered = 0, second = 0, tile = 0;
    const struct
    {
        const void* buffer;
        const void* second;
        FinishedJob outcome;
    } cases[] = {
        {&filtered, &second, FinishedJob::EnqueueSecond},
        {&filtered, nullptr, FinishedJob::Done},
        {&second, &second, FinishedJob::Done},
        {&tile, &second, FinishedJob::Other},
        {&tile, nullptr, FinishedJob::Other},
    };
    // The filtered buffer with a second present queues the second; the filtered buffer without a
    // second, or the second itself, is Done; any other buffer is Other.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFinishedJob(c.buffer, &filtered, c.second), c.outcome);
}
} // namespace
