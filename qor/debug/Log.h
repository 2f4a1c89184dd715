#pragma once

#include "qor/text/FormatStream.h"

namespace qor::debug
{

using LogLevel = int;
constexpr LogLevel levelTrace = 0;
constexpr LogLevel levelDebug = 1;
constexpr LogLevel levelInfo = 2;
constexpr LogLevel levelWarning = 3;
constexpr LogLevel levelError = 4;
constexpr LogLevel levelCritical = 5;

// Receives log calls; writers are called one log call at a time, on the logging thread.
class ILogWriter
{
public:
    virtual void write(const char* file, int line, LogLevel level, const char* message) = 0;
    virtual ~ILogWriter();

protected:
    ILogWriter() = default;
    ILogWriter(const ILogWriter&) = default;
    ILogWriter& operator=(const ILogWriter&) = default;

    // "TRACE" .. "CRITICAL"; "UNKNOWN" for any other level.
    static const char* nameForLevel(LogLevel level);
};

// The registry does not own its writers. A writer registered twice is called twice.
void registerLogWriter(ILogWriter* writer);
void unregisterLogWriter(ILogWriter* writer);
void setLogMinLevel(LogLevel level);

void log(const char* file, int line, LogLevel level, const char* message);
// The caller adds the arguments; the message is logged when the last handle goes away,
// unless the stream was cancelled. The format text must outlive the stream.
text::FormatStream logf(const char* file, int line, LogLevel level, const char* format);

} // namespace qor::debug
