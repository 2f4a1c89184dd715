/*
 * Converts text between UTF-8, UTF-16 and Latin-1. nextUtf8 reads and checks one UTF-8 sequence,
 * and isUtf8, decodeToUtf16 and replaceMalformedUtf8 all read through it; appendUtf8 and
 * appendUtf16 each write one code point. A malformed sequence uses up one input byte and gives
 * U+FFFD, so the loops carry on from the next byte.
 */
#include "qor/text/CodePages.h"

#include <cstdint>

namespace qor::text
{

namespace
{
constexpr char32_t replacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000)
    {
        out.push_back(char16_t(code));
        return;
    }
    // Example: U+1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00. The code points
    // come from nextUtf8 and are at most U+10FFFF, so the high half stays within D800 to DBFF.
    code -= 0x10000;
    out.push_back(char16_t(0xD800 + (code >> 10)));
    out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
}

} // namespace

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out.push_back(char(code));
    }
    else if (code < 0x800)
    {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        // Example: U+20AC gives the bytes E2 82 AC.
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

char32_t nextUtf8(const unsigned char*& text, const unsigned char* end)
{
    // The lead byte is always consumed, so text must not be at end on entry.
    const unsigned char lead = *text++;
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return replacement;
    }
    const unsigned char* at = text;
    for (int i = 0; i < length; ++i, ++at)
    {
        if (at == end || (*at & 0xC0) != 0x80)
            return replacement;
        code = (code << 6) | (*at & 0x3F);
    }
    // Example: C0 80 decodes to 0, below the minimum 0x80, and F4 90 80 80 decodes to 0x110000;
    // both give U+FFFD.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return replacement;
    // Only a good sequence moves text past its continuation bytes; on failure text stays just
    // after the lead byte.
    text = at;
    return code;
}

bool isUtf8(std::string_view bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at != end)
    {
        const auto* start = at;
        // A well-formed U+FFFD is three bytes long.
        if (nextUtf8(at, end) == replacement && at - start == 1)
            return false;
    }
    return true;
}

bool decodeToUtf16(const char* text, unsigned codepage, std::u16string& out)
{
    out.clear();
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    if (codepage == codePageLatin1)
    {
        // Each Latin-1 byte is its own code point, so no byte needs a check.
        for (; *at; ++at)
            out.push_back(char16_t(*at));
        return true;
    }
    // For any other code page the result is false and out is left empty.
    if (codepage != codePageUtf8 && codepage != codePageSystem)
        return false;
    const auto* end = at + std::char_traits<char>::length(text);
    while (at != end)
        appendUtf16(out, nextUtf8(at, end));
    return true;
}

std::string encodeUtf8(const char16_t* wide)
{
    std::string out;
    for (const char16_t* at = wide; *at; ++at)
    {
        char32_t code = *at;
        // at[1] is at most the terminator, which lies outside the low range, so a high surrogate
        // at the end is replaced rather than paired. Example: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600.
        if (code >= 0xD800 && code <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF)
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(at[1]) - 0xDC00);
            ++at;
        }
        else if (code >= 0xD800 && code <= 0xDFFF)
        {
            code = replacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

std::string replaceMalformedUtf8(const std::string& bytes)
{
    std::string out;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.c_str());
    // The length stops at the first zero byte, so bytes after an embedded zero are dropped.
    const auto* end = at + std::char_traits<char>::length(bytes.c_str());
    while (at != end)
        appendUtf8(out, nextUtf8(at, end));
    return out;
}

} // namespace qor::text
