/*
 * Turns text into numbers and numbers into text, escapes text for XML, URLs and base64, maps file
 * URLs to local paths and cuts FastStrings at separators. A FastString is handed to the C parsers
 * through terminated(), which copies it only when it does not already end in a zero.
 */
#include "qor/text/Converters.h"

#include "qor/text/str.h"
#include "qor/thread/ScratchPad.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <strings.h>

namespace qor::text
{

namespace
{
// A zero-terminated form of the string: its own bytes when they are known to be terminated,
// else a copy in the calling thread's scratch buffer.
const char* terminated(const FastString<char>& string)
{
    if (string.isTerminated())
        return string.text();
    // The callers here pass this pointer straight to atoi or strtod and keep nothing.
    char* copy = thread::globalScratchPad().getBuffer(std::uint32_t(string.length()) + 1);
    std::memcpy(copy, string.text(), std::size_t(string.length()));
    copy[string.length()] = 0;
    return copy;
}

std::string formatted(const char* format, auto value)
{
    char buffer[64];
    str::sformat(buffer, sizeof buffer, format, value);
    return buffer;
}

constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
} // namespace

int strtoi(const char* text)
{
    // atoi reports no errors: "12abc" gives 12 and "abc" gives 0.
    return std::atoi(text);
}

int strtoi(const std::string& text)
{
    return std::atoi(text.c_str());
}

int strtoi(const char* s, std::int32_t len)
{
    // The copy needs room for a zero after the bytes, so at most 49 bytes fit; longer or negative
    // lengths give -1 without reading s.
    if (len < 0 || len >= 50)
        return -1;
    char copy[50];
    std::memcpy(copy, s, std::size_t(len));
    copy[len] = 0;
    return std::atoi(copy);
}

int strtoi(const FastString<char>& string)
{
    return std::atoi(terminated(string));
}

double strtod(const char* text)
{
    // A C locale made once, so that '.' is the decimal point whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, cLocale);
}

double strtod(const std::string& text)
{
    return strtod(text.c_str());
}

double strtod(const FastString<char>& string)
{
    return strtod(terminated(string));
}

bool strtob(const std::string& text)
{
    // Only "true" ignores case: "TRUE" and "1" give true, while "yes" and "01" give false.
    return strcasecmp(text.c_str(), "true") == 0 || text == "1";
}

double frstrtod(const std::string& text)
{
    const int numerator = std::atoi(text.c_str());
    const std::size_t slash = text.find('/');
    // A zero numerator or a missing slash gives 0. atoi stops at the slash, so "3/4" gives 3 over
    // 4, which is 0.75, and "3/0" gives 0.
    if (numerator == 0 || slash == std::string::npos)
        return 0.0;
    const int denominator = std::atoi(text.c_str() + slash + 1);
    return denominator == 0 ? 0.0 : double(numerator) / double(denominator);
}

std::string itostr(std::int32_t value, int radix)
{
    if (radix < 2 || radix > 36)
        throw std::runtime_error("invalid argument");
    // Only base 10 shows a minus sign; other bases write the 32-bit pattern, so itostr(-1, 16) is
    // "FFFFFFFF". Taking the value from 0u avoids overflow for the lowest int: -2147483648 becomes
    // 2147483648.
    const bool negative = radix == 10 && value < 0;
    std::uint32_t rest = negative ? 0u - std::uint32_t(value) : std::uint32_t(value);
    std::string text;
    do
    {
        text.insert(text.begin(), digits[rest % std::uint32_t(radix)]);
        rest /= std::uint32_t(radix);
    } while (rest != 0);
    return negative ? "-" + text : text;
}

std::string ltostr(std::int64_t value)
{
    return formatted("%lld", static_cast<long long>(value));
}

std::string dtostr(double value)
{
    return formatted("%g", value);
}

std::string xmlEncode(const std::string& text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            encoded += "&quot;";
            break;
        case '&':
            encoded += "&amp;";
            break;
        case '\'':
            encoded += "&apos;";
            break;
        case '<':
            encoded += "&lt;";
            break;
        case '>':
            encoded += "&gt;";
            break;
        default:
            encoded += c;
        }
    }
    return encoded;
}

std::string urlEncode(const std::string& text)
{
    std::string encoded;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Only ASCII letters and digits pass as they are. A space becomes '+', and every other
        // byte, '-', '.', '_' and '~' included, becomes %XX in upper-case hex, so "a b/" gives
        // "a+b%2F".
        if (byte == ' ')
            encoded += '+';
        else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
            encoded += c;
        else
            encoded += formatted("%%%02X", unsigned(byte));
    }
    return encoded;
}

std::string base64Encode(const void* bytes, std::size_t n)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::string encoded;
    encoded.reserve((n + 2) / 3 * 4);
    // Each group of three bytes gives four characters, with '=' for missing bytes. Example: "Ma"
    // packs to 0x4D6100, whose indices 19, 22 and 4 give "TWE=".
    for (std::size_t i = 0; i < n; i += 3)
    {
        const std::size_t left = n - i;
        const std::uint32_t group = std::uint32_t(data[i]) << 16 |
                                    (left > 1 ? std::uint32_t(data[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(data[i + 2]) : 0);
        encoded += alphabet[(group >> 18) & 63];
        encoded += alphabet[(group >> 12) & 63];
        encoded += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        encoded += left > 2 ? alphabet[group & 63] : '=';
    }
    return encoded;
}

// Local paths here are absolute from "/", so the third slash belongs to the path.
std::string urlToLocalPath(const std::string& url)
{
    static const std::string prefix = "file:///";
    if (url.compare(0, prefix.size(), prefix) == 0)
        return url.substr(prefix.size() - 1);
    return {};
}

std::string localPathToUrl(const std::string& path)
{
    if (path.empty())
        return {};
    return (path[0] == '/' ? "file://" : "file:///") + path;
}

std::vector<FastString<char>> split(const FastString<char>& text, const FastString<char>& separator)
{
    std::vector<FastString<char>> pieces;
    std::int32_t start = 0;
    // An empty separator gives one piece, the whole text. Otherwise there is one more piece than
    // there are separators: "a,,b," split at "," gives "a", "", "b" and "".
    if (separator.length() > 0)
        for (std::int32_t at = text.find(separator); at >= 0; at = text.find(separator, start))
        {
            pieces.push_back(text.substring(start, at - start));
            start = at + separator.length();
        }
    pieces.push_back(text.substring(start));
    return pieces;
}

FastString<char> splitStrRel2Sep(const FastString<char>& text, const FastString<char>& separator)
{
    const std::int32_t at = text.find(separator);
    // The text before the first separator, or the whole text when there is none.
    return at < 0 ? text : text.substring(0, at);
}

} // namespace qor::text
