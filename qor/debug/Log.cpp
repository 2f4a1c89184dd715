#include "qor/debug/Log.h"

#include "qor/debug/LogFormat.h"
#include "qor/thread/Mutex.h"
#include "qor/thread/ScopedLock.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace qor::debug
{

namespace
{
struct LogRegistry
{
    // Read on every log call from any thread; relaxed is enough for a filter level.
    std::atomic<LogLevel> minLevel{levelTrace};
    std::vector<ILogWriter*> writers;
    thread::Mutex mutex;
};

// Made on first use (thread-safe static) and kept until the process ends.
LogRegistry& registry()
{
    static LogRegistry* instance = new LogRegistry;
    return *instance;
}
} // namespace

ILogWriter::~ILogWriter() = default;

const char* ILogWriter::nameForLevel(LogLevel level)
{
    static const char* const names[] = {"TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"};
    return level >= 0 && level <= levelCritical ? names[level] : "UNKNOWN";
}

void registerLogWriter(ILogWriter* writer)
{
    LogRegistry& logs = registry();
    thread::ScopedLock<thread::Mutex> lock(logs.mutex);
    logs.writers.push_back(writer);
}

void unregisterLogWriter(ILogWriter* writer)
{
    LogRegistry& logs = registry();
    thread::ScopedLock<thread::Mutex> lock(logs.mutex);
    const auto found = std::find(logs.writers.begin(), logs.writers.end(), writer);
    if (found != logs.writers.end())
        logs.writers.erase(found);
}

void setLogMinLevel(LogLevel level)
{
    registry().minLevel.store(level, std::memory_order_relaxed);
}

void log(const char* file, int line, LogLevel level, const char* message)
{
    LogRegistry& logs = registry();
    if (level < logs.minLevel.load(std::memory_order_relaxed))
        return;
    thread::ScopedLock<thread::Mutex> lock(logs.mutex);
    // A writer may unregister itself or others while it is called; walk a copy.
    const std::vector<ILogWriter*> writers = logs.writers;
    for (ILogWriter* writer : writers)
        writer->write(file, line, level, message);
}

text::FormatStream logf(const char* file, int line, LogLevel level, const char* format)
{
    return text::FormatStream(new LogFormat(file, line, level, format));
}

} // namespace qor::debug
