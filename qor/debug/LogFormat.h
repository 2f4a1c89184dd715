#pragma once

#include "qor/debug/Log.h"
#include "qor/text/TextFormat.h"

#include <sstream>

namespace qor::debug
{

// A format whose finished text goes to the log, unless it was cancelled.
class LogFormat : public text::StringTextFormat
{
public:
    LogFormat(const char* file, int line, LogLevel level, const char* format);

    void cancel() override;

protected:
    void finalize() override;
    void emitPiece(const text::FastString<char>& piece) override;

private:
    const char* file_;
    int line_;
    LogLevel level_;
    std::ostringstream message_;
    bool cancelled_ = false;
};

} // namespace qor::debug
