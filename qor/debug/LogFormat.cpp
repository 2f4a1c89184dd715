/*
 * Builds a log message by collecting each formatted piece in a string stream, then passes the
 * finished text to log() once on finalize, unless cancel() came first.
 */
#include "qor/debug/LogFormat.h"

namespace qor::debug
{

LogFormat::LogFormat(const char* file, int line, LogLevel level, const char* format)
    : StringTextFormat(format), file_(file), line_(line), level_(level)
{
}

void LogFormat::cancel()
{
    cancelled_ = true;
}

void LogFormat::finalize()
{
    if (cancelled_)
        return;
    StringTextFormat::finalize();
    log(file_, line_, level_, message_.str().c_str());
}

void LogFormat::emitPiece(const text::FastString<char>& piece)
{
    message_.write(piece.text(), piece.length());
}

} // namespace qor::debug
