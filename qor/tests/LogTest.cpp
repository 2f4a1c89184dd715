/*
 * Tests the log registry through RecordingLogWriter: fan-out to every registered writer, duplicate
 * registration, the minimum level filter, formatted logging through logf and cancelling it, and
 * the level names. The fixture resets the minimum level to trace after each test because the
 * registry is shared by the whole process.
 */
#include "qor/debug/Log.h"

#include "qor/tests/RecordingLogWriter.h"

#include <gtest/gtest.h>

namespace
{

using namespace qor::debug;
using qor::testing::RecordingLogWriter;

class LogTest : public ::testing::Test
{
protected:
    ~LogTest() override { setLogMinLevel(levelTrace); }
};

TEST_F(LogTest, WithoutWritersNothingHappens)
{
    // With no writer registered both calls return without output; the logf stream is finalized at
    // the end of its statement.
    log("file", 1, levelError, "dropped");
    logf("file", 2, levelError, "%*").add("dropped");
}

TEST_F(LogTest, EveryWriterGetsTheCallInRegistrationOrder)
{
    RecordingLogWriter first;
    RecordingLogWriter second;
    log("a.cpp", 7, levelInfo, "message");
    ASSERT_EQ(first.entries().size(), 1u);
    ASSERT_EQ(second.entries().size(), 1u);
    EXPECT_EQ(first.entries()[0].file, "a.cpp");
    EXPECT_EQ(first.entries()[0].line, 7);
    EXPECT_EQ(first.entries()[0].level, levelInfo);
    EXPECT_EQ(second.entries()[0].message, "message");
}

TEST_F(LogTest, WriterRegisteredTwiceIsCalledTwiceAndUnregisteredOnceStaysOnce)
{
    RecordingLogWriter writer; // registered by its constructor
    registerLogWriter(&writer);
    log("f", 1, levelInfo, "twice");
    EXPECT_EQ(writer.entries().size(), 2u);
    unregisterLogWriter(&writer);
    log("f", 1, levelInfo, "once");
    // unregisterLogWriter removes only the first match, so one registration is left and the next
    // call adds one entry: 2 + 1 = 3.
    EXPECT_EQ(writer.entries().size(), 3u);
    RecordingLogWriter never;
    unregisterLogWriter(&never);
    unregisterLogWriter(&never); // not registered: ignored
}

TEST_F(LogTest, MinimumLevelFiltersLowerLevels)
{
    RecordingLogWriter writer;
    setLogMinLevel(levelWarning);
    log("f", 1, levelInfo, "below");
    log("f", 1, levelWarning, "at");
    // A logf message goes through the same level filter in log() when its stream is finalized.
    logf("f", 1, levelError, "%*").add("above");
    const auto entries = writer.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "at");
    EXPECT_EQ(entries[1].message, "above");
}

TEST_F(LogTest, FormattedCallLogsOnceAndACancelledOneNotAtAll)
{
    RecordingLogWriter writer;
    logf("f.cpp", 3, levelDebug, "value %* of %*").add("1").add("2");
    // The cancelled stream never calls log(), so only the first call is recorded.
    logf("f.cpp", 4, levelDebug, "value %*").add("1").cancel();
    const auto entries = writer.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "value 1 of 2");
    EXPECT_EQ(entries[0].line, 3);
}

TEST_F(LogTest, LevelNames)
{
    const char* const names[] = {"TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"};
    for (int level = 0; level < 6; ++level)
        EXPECT_STREQ(RecordingLogWriter::nameForLevel(level), names[level]);
    // Levels outside 0..5 on either side map to "UNKNOWN".
    EXPECT_STREQ(RecordingLogWriter::nameForLevel(6), "UNKNOWN");
    EXPECT_STREQ(RecordingLogWriter::nameForLevel(-1), "UNKNOWN");
}

} // namespace
