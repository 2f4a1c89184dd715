/*
 * Implements str's memory and byte-text helpers on top of the C library. Arrays come from new[]
 * with one extra byte for the terminator. duplicate and free reject a null text by throwing, while
 * xduplicate and xfree let it pass.
 */
#include "qor/text/str.h"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <strings.h>

namespace
{
void requireArgument(bool valid)
{
    if (!valid)
        throw std::runtime_error("invalid argument");
}

void requireArguments(bool valid)
{
    if (!valid)
        throw std::runtime_error("invalid arguments");
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}
} // namespace

char* str::alloc(std::size_t n)
{
    // n counts the bytes without the terminator: alloc(5) returns 6 bytes.
    return new char[n + 1];
}

char* str::duplicate(const char* s)
{
    requireArgument(s != nullptr);
    const std::size_t length = std::strlen(s);
    char* copy = alloc(length);
    // length + 1 bytes, so the terminator is copied too.
    std::memcpy(copy, s, length + 1);
    return copy;
}

char* str::xduplicate(const char* s)
{
    return s ? duplicate(s) : nullptr;
}

void str::free(char* s)
{
    requireArgument(s != nullptr);
    delete[] s;
}

void str::free(char16_t* s)
{
    requireArgument(s != nullptr);
    delete[] s;
}

void str::xfree(char* s)
{
    delete[] s;
}

void str::xfree(char16_t* s)
{
    delete[] s;
}

void str::freeString(char* s)
{
    delete[] s;
}

std::size_t str::len(const char* s)
{
    return std::strlen(s);
}

std::size_t str::len(const char* s, std::size_t max)
{
    return strnlen(s, max);
}

void str::copy(char* dst, std::ptrdiff_t size, const char* src)
{
    requireArguments(size >= 1);
    std::strncpy(dst, src, std::size_t(size - 1));
    // strncpy writes no terminator when src has size - 1 bytes or more, so the last byte is set
    // here.
    dst[size - 1] = 0;
}

void str::copy(char* dst, std::ptrdiff_t size, const char* src, std::ptrdiff_t n)
{
    // An n below size limits the copy by passing n + 1 as the size: copy(dst, 10, "hello", 3)
    // leaves "hel". A negative n, or one of size or more, copies as the three-argument form does.
    copy(dst, n >= 0 && n < size ? n + 1 : size, src);
}

void str::concat(char* dst, std::ptrdiff_t size, const char* src)
{
    requireArguments(size >= 1);
    // used == size means dst has no terminator within size bytes, which throws below.
    const std::size_t used = strnlen(dst, std::size_t(size));
    requireArguments(used < std::size_t(size));
    // room keeps one byte for the terminator: size 8 holding "abc" gives room 4, so appending
    // "defgh" leaves "abcdefg".
    const std::size_t room = std::size_t(size) - used - 1;
    const std::size_t appended = strnlen(src, room);
    std::memcpy(dst + used, src, appended);
    dst[used + appended] = 0;
    dst[size - 1] = 0;
}

int str::compare(const char* a, const char* b)
{
    // Only this form is reduced to -1, 0 or 1; the n-limited and case-insensitive forms return the
    // C library's value as is.
    return sign(std::strcmp(a, b));
}

int str::compare(const char* a, const char* b, std::size_t n)
{
    return std::strncmp(a, b, n);
}

int str::casecompare(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

int str::casecompare(const char* a, const char* b, std::size_t n)
{
    return strncasecmp(a, b, n);
}

int str::casecmp(const char* a, const char* b)
{
    return casecompare(a, b);
}

bool str::equals(const char* a, const char* b)
{
    return compare(a, b) == 0;
}

bool str::equals(const char* a, const char* b, std::size_t n)
{
    return compare(a, b, n) == 0;
}

bool str::caseequals(const char* a, const char* b)
{
    return casecompare(a, b) == 0;
}

bool str::caseequals(const char* a, const char* b, std::size_t n)
{
    return casecompare(a, b, n) == 0;
}

bool str::isDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* str::find(const char* s, char c)
{
    return std::strchr(s, c);
}

const char* str::find(const char* s, const char* chars)
{
    return std::strpbrk(s, chars);
}

const char* str::findLast(const char* s, char c)
{
    return std::strrchr(s, c);
}

bool str::contains(const char* s, const char* chars)
{
    return find(s, chars) != nullptr;
}

void str::upr(char* s)
{
    // The cast is needed because toupper takes only unsigned char values or EOF, and a negative
    // char lies outside that range.
    for (; *s; ++s)
        *s = char(std::toupper(static_cast<unsigned char>(*s)));
}

void str::upper(char* s)
{
    // The checked form; upr itself does not test s.
    requireArgument(s != nullptr);
    upr(s);
}
