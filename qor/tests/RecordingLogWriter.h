/*
 * Captures log output for tests. Constructing the writer registers it with the debug log, and
 * destroying it unregisters it. Each write appends copies of the file, line, level and message to
 * a list guarded by a mutex. entries() returns a snapshot of that list, so several threads may
 * record while a test reads.
 */
#pragma once

#include "qor/debug/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace qor::testing
{

// Registers itself for its lifetime and keeps every log call it receives.
class RecordingLogWriter : public debug::ILogWriter
{
public:
    struct Entry
    {
        std::string file;
        int line;
        debug::LogLevel level;
        std::string message;
    };

    RecordingLogWriter() { debug::registerLogWriter(this); }
    ~RecordingLogWriter() override { debug::unregisterLogWriter(this); }

    void write(const char* file, int line, debug::LogLevel level, const char* message) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({file, line, level, message});
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

    using debug::ILogWriter::nameForLevel;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace qor::testing
