/*
 * Converts between UTF-16 and multibyte texts through encodeUtf8 and decodeToUtf16. Each
 * conversion first builds a std::basic_string, then either copies it whole into a caller's buffer
 * or returns a new array. A caller's buffer receives all of the text with its terminator, or else
 * an empty text and 0. A failed decode gives 0 or null.
 */
#include "qor/text/CodePages.h"
#include "qor/text/str.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Copies text with its terminator when it fits in size units; else leaves an empty text.
template <class Char> int copyWhole(Char* dst, std::ptrdiff_t size, const std::basic_string<Char>& text)
{
    // needed counts the terminator: a 3-unit text needs size 4, and 4 is what is returned.
    const std::ptrdiff_t needed = std::ptrdiff_t(text.size()) + 1;
    if (!dst || size < needed)
    {
        if (dst && size > 0)
            dst[0] = 0;
        return 0;
    }
    std::copy(text.c_str(), text.c_str() + needed, dst);
    return int(needed);
}

template <class Char> Char* newArray(const std::basic_string<Char>& text)
{
    // Two units beyond the text: the copy brings the terminator, and the last unit is zeroed as
    // well.
    Char* array = new Char[text.size() + 2];
    std::copy(text.c_str(), text.c_str() + text.size() + 1, array);
    array[text.size() + 1] = 0;
    return array;
}
} // namespace

int str::wc2mb(char* dst, std::ptrdiff_t size, const char16_t* wide, std::ptrdiff_t)
{
    return copyWhole(dst, size, qor::text::encodeUtf8(wide));
}

char* str::wc2mb(const char16_t* wide, std::ptrdiff_t)
{
    return newArray(qor::text::encodeUtf8(wide));
}

int str::mbNeededLength(const char16_t* wide, std::ptrdiff_t)
{
    // Adds 1 for the terminator, matching the count wc2mb returns when the text fits.
    return int(qor::text::encodeUtf8(wide).size()) + 1;
}

int str::mb2wc(char16_t* dst, std::ptrdiff_t size, const char* s, unsigned codepage)
{
    std::u16string wide;
    if (qor::text::decodeToUtf16(s, codepage, wide))
        return copyWhole(dst, size, wide);
    // A failed decode empties dst, just as a text that does not fit does.
    if (dst && size > 0)
        dst[0] = 0;
    return 0;
}

int str::mb2wc(char16_t* dst, std::ptrdiff_t size, const char* s)
{
    return mb2wc(dst, size, s, qor::text::codePageSystem);
}

char16_t* str::mb2wc(const char* s, unsigned codepage)
{
    std::u16string wide;
    if (!qor::text::decodeToUtf16(s, codepage, wide))
        return nullptr;
    return newArray(wide);
}

char16_t* str::utf82wc(const char* s)
{
    return mb2wc(s, qor::text::codePageUtf8);
}

int str::wcNeededLength(const char* s, unsigned codepage)
{
    std::u16string wide;
    if (!qor::text::decodeToUtf16(s, codepage, wide))
        return 0;
    // The terminator is counted, so a successful decode never returns 0, and 0 can mark failure.
    return int(wide.size()) + 1;
}
