/*
 * Runs four threads that log at error and trace level while the main thread flips the minimum
 * level between error and trace 200 times. A recording writer then checks that every captured
 * entry carries one of the two whole messages.
 */
#include "qor/debug/Log.h"

#include "qor/tests/RecordingLogWriter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using namespace qor::debug;

TEST(LogThreadsTest, LoggingWhileTheMinimumLevelChanges)
{
    qor::testing::RecordingLogWriter writer;
    std::atomic<bool> stop = false;
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back(
            [&]
            {
                while (!stop)
                {
                    log("f", 1, levelError, "error");
                    // The format with add must produce exactly "trace", as the final check
                    // demands, so both log forms race against the level changes.
                    logf("f", 2, levelTrace, "%*").add("trace");
                }
            });
    for (int i = 0; i < 200; ++i)
        setLogMinLevel(i % 2 ? levelError : levelTrace);
    stop = true;
    for (auto& logger : loggers)
        logger.join();
    // Puts the lowest level back so later tests in the process still see trace messages.
    setLogMinLevel(levelTrace);
    for (const auto& entry : writer.entries())
        EXPECT_TRUE(entry.message == "error" || entry.message == "trace");
}

} // namespace
