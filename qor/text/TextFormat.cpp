/*
 * Implements the placeholder language of StringTextFormat: arguments are stored as they arrive,
 * and finalize walks the format text once, passing literal runs, percent signs, arguments and
 * error markers to emitPiece in output order.
 */
#include "qor/text/TextFormat.h"

#include "qor/text/Converters.h"

#include <algorithm>
#include <cstring>

namespace qor::text
{

namespace
{
FastString<char> literal(const char* text)
{
    // Borrowed, because the texts passed here are string literals that outlive every copy.
    return FastString<char>::borrowed(text, std::int32_t(std::strlen(text)));
}

FastString<char> piece(const char* begin, const char* end)
{
    // Transient: a slice of the format text with no terminator of its own, so a receiver that
    // copies it gets an owned copy.
    return FastString<char>::transient(begin, std::int32_t(end - begin));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

TextFormat::~TextFormat() = default;

void TextFormat::cancel() {}

FastString<char> TextFormat::string()
{
    return {};
}

StringTextFormat::StringTextFormat(const char* format) : format_(format) {}

void StringTextFormat::add(const FastString<char>& argument)
{
    // Copying turns a transient argument into an owned one, so the caller's buffer may go away
    // before finalize runs.
    arguments_.push_back(argument);
}

void StringTextFormat::emitArgument(std::int32_t index, std::int32_t& next)
{
    // "%0" names no argument and leaves the counter alone.
    if (index < 0)
        return;
    if (index < std::int32_t(arguments_.size()))
        emitPiece(arguments_[std::size_t(index)]);
    else
        emitPiece(literal("(ERR INVALID ARG INDEX)"));
    // next continues after the highest index used so far: "%3 %*" prints argument 3, then argument
    // 4.
    next = std::max(next, index) + 1;
}

void StringTextFormat::finalize()
{
    // A null format text emits nothing.
    if (!format_)
        return;
    const char* at = format_;
    std::int32_t next = 0;
    while (*at)
    {
        const char* percent = std::strchr(at, '%');
        if (!percent)
        {
            emitPiece(piece(at, at + std::strlen(at)));
            return;
        }
        emitPiece(piece(at, percent));
        at = percent + 1;
        if (*at == '%')
        {
            emitPiece(literal("%"));
            ++at;
            continue;
        }
        if (*at == '(')
        {
            const char* close = std::strchr(at, ')');
            if (!close)
            {
                emitPiece(literal("(ERR CLAMP MISSING IN FORMAT)"));
                return;
            }
            // The clamp text is skipped unread; the index after it still selects the argument.
            at = close + 1;
        }
        if (*at == '*')
        {
            emitArgument(next, next);
            ++at;
        }
        else if (isDigit(*at))
        {
            const char* digits = at;
            while (isDigit(*at))
                ++at;
            // Indices are 1-based: "%2" gives index 1, and "%0" gives -1, which emitArgument
            // ignores.
            emitArgument(strtoi(digits, std::int32_t(at - digits)) - 1, next);
        }
        else
        {
            // The unexpected byte is not consumed, so the next pass prints it as ordinary text
            // after the marker.
            emitPiece(literal("(ERR ARG INDEX EXPECTED"));
        }
    }
}

} // namespace qor::text
