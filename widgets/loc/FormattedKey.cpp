/*
 * Splits keys of the form @'format',argument,... into the quoted format and its arguments, and
 * finds %-placeholders in a format. Every view returned points into the string that was passed in,
 * so the key must outlive the result.
 */
#include "widgets/loc/FormattedKey.h"

#include "widgets/loc/AsciiText.h"

namespace
{
// An argument made of blanks alone keeps them.
std::string_view WithoutLeadingBlanks(std::string_view argument)
{
    // Only blanks are stripped; tabs stay.
    const std::size_t first = argument.find_first_not_of(' ');
    return first == std::string_view::npos ? argument : argument.substr(first);
}

// An empty argument between two commas is not counted: the comma that opened it stays open, so
// the next argument starts with the second comma.
std::vector<std::string_view> SplitArguments(std::string_view tail)
{
    std::vector<std::string_view> arguments;
    // Text between the last quote and the first comma is dropped: in "'x'z,a" the arguments are
    // just "a".
    std::size_t opening = tail.find(',');
    if (opening == std::string_view::npos)
        return arguments;
    for (std::size_t i = opening + 1; i < tail.size(); ++i)
    {
        if (tail[i] != ',')
            continue;
        const std::string_view argument = tail.substr(opening + 1, i - opening - 1);
        // For example, the tail ",a,,b" gives "a" and ",b".
        if (argument.empty())
            continue;
        arguments.push_back(WithoutLeadingBlanks(argument));
        opening = i;
    }
    // The last argument is kept even when empty: ",a," gives "a" and "".
    arguments.push_back(WithoutLeadingBlanks(tail.substr(opening + 1)));
    return arguments;
}
} // namespace

std::optional<FormattedKey> ParseFormattedKey(std::string_view key)
{
    const std::size_t firstQuote = key.find('\'');
    const std::size_t lastQuote = key.rfind('\'');
    // A single quote or none gives nothing, while "''" gives an empty format.
    if (firstQuote == std::string_view::npos || firstQuote == lastQuote)
        return std::nullopt;
    return FormattedKey{key.substr(firstQuote + 1, lastQuote - firstQuote - 1),
                        SplitArguments(key.substr(lastQuote + 1))};
}

std::vector<Placeholder> FindPlaceholders(std::string_view format)
{
    std::vector<Placeholder> placeholders;
    // A "%" in the last byte is not a placeholder, and "%%" is not an escape: "%%s" gives a
    // placeholder at position 1.
    for (std::size_t i = 0; i + 1 < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        const char kind = AsciiLower(format[i + 1]);
        if (kind == 's' || kind == 'm' || kind == 'i' || kind == 'd')
            placeholders.push_back({i, kind});
    }
    return placeholders;
}
