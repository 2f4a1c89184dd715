/*
 * Parses a decimal number: skips leading white space and one sign, checks that the rest is exactly
 * an unsigned decimal form, then converts it with std::from_chars. The sign is applied after the
 * conversion, so from_chars only ever sees unsigned text.
 */
#include "widgets/loc/DecimalNumber.h"

#include <charconv>
#include <cstddef>

namespace
{
bool IsDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsWhiteSpace(char byte)
{
    // White space here is the blank and the bytes tab through carriage return: tab, line feed,
    // vertical tab, form feed and carriage return.
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// The length of the unsigned decimal number at the start of the text, or 0 when there is none.
std::size_t UnsignedNumberLength(std::string_view text)
{
    std::size_t at = SkipDigits(text, 0);
    // Digits on both sides of the point are counted, so "5." and ".5" each count one digit, while
    // "." alone counts none.
    std::size_t digits = at;
    if (at < text.size() && text[at] == '.')
    {
        const std::size_t fractionEnd = SkipDigits(text, at + 1);
        digits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    if (digits == 0)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        // An "e" with no exponent digits after it is left out of the length: "1e" gives 1, which
        // falls short of the text, so the parse fails.
        if (exponentEnd > exponent)
            at = exponentEnd;
    }
    return at;
}
} // namespace

std::optional<double> ParseDecimalNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';

    const std::string_view number = text.substr(at);
    // The form check rejects text that from_chars would accept, such as "inf" or "nan".
    if (UnsignedNumberLength(number) != number.size() || number.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value out of the range of double, such as "1e400", sets an error and gives nothing.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    // "-0" gives negative zero.
    return negative ? -value : value;
}
