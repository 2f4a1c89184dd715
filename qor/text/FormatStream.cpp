/*
 * Manages a TextFormat's lifetime by counting handles: every constructor raises handles_, and the
 * destructor that brings it to zero finalizes the format and deletes it. add and cancel forward to
 * the format and hand back a fresh handle on it, so a chain keeps the format alive until the full
 * expression ends.
 */
#include "qor/text/FormatStream.h"

#include "qor/text/StringBufferTextFormat.h"

namespace qor::text
{

FormatStream::FormatStream(TextFormat* format) : format_(format)
{
    ++format_->handles_;
}

// This handle creates the StringBufferTextFormat, and the last handle on it deletes it.
FormatStream::FormatStream(const char* format) : FormatStream(new StringBufferTextFormat(format)) {}

FormatStream::FormatStream(const FormatStream& other) : FormatStream(other.format_) {}

FormatStream::~FormatStream()
{
    if (--format_->handles_ > 0)
        return;
    // A destructor must not throw: output that cannot be made is lost, not fatal.
    try
    {
        format_->finalize();
    }
    catch (...)
    {
    }
    delete format_;
}

FormatStream FormatStream::add(const FastString<char>& argument) const
{
    format_->add(argument);
    return FormatStream(format_);
}

FormatStream FormatStream::add(const char* argument) const
{
    return add(FastString<char>(argument));
}

FormatStream FormatStream::add(const std::string& argument) const
{
    return add(FastString<char>(argument));
}

FormatStream FormatStream::cancel() const
{
    format_->cancel();
    return FormatStream(format_);
}

FastString<char> FormatStream::string() const
{
    return format_->string();
}

} // namespace qor::text
