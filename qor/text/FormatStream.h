#pragma once

#include "qor/text/FastString.h"

#include <string>

namespace qor::text
{

class TextFormat;

// A handle on a format. Calls chain: each add yields a new handle, and the temporaries of one
// full expression die together, so the format is finalized once, by its last handle.
class FormatStream
{
public:
    explicit FormatStream(TextFormat* format);
    explicit FormatStream(const char* format);
    FormatStream(const FormatStream& other);
    // Handles stay on the format they were made for.
    FormatStream& operator=(const FormatStream&) { return *this; }
    ~FormatStream();

    FormatStream add(const FastString<char>& argument) const;
    FormatStream add(const char* argument) const;
    FormatStream add(const std::string& argument) const;
    FormatStream cancel() const;

    FastString<char> string() const;
    operator FastString<char>() const { return string(); }

private:
    TextFormat* format_;
};

} // namespace qor::text
