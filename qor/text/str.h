#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Helpers for zero-terminated byte texts and UTF-16 texts. Invalid arguments throw
// std::runtime_error with the text "invalid argument" or "invalid arguments".
class str
{
public:
    // Arrays from these functions are freed with str::free or str::xfree.
    static char* alloc(std::size_t n);
    static char* duplicate(const char* s);
    static char* xduplicate(const char* s);
    static void free(char* s);
    static void free(char16_t* s);
    static void xfree(char* s);
    static void xfree(char16_t* s);
    static void freeString(char* s);

    static std::size_t len(const char* s);
    // Reads no byte beyond max.
    static std::size_t len(const char* s, std::size_t max);
    // Copies at most size - 1 bytes, zero-fills the rest of them; dst[size - 1] is always 0.
    static void copy(char* dst, std::ptrdiff_t size, const char* src);
    static void copy(char* dst, std::ptrdiff_t size, const char* src, std::ptrdiff_t n);
    // dst must hold a terminator within its first size bytes.
    static void concat(char* dst, std::ptrdiff_t size, const char* src);

    // Bytes compare as unsigned; the case-insensitive forms use the C library's case folding.
    static int compare(const char* a, const char* b);
    static int compare(const char* a, const char* b, std::size_t n);
    static int casecompare(const char* a, const char* b);
    static int casecompare(const char* a, const char* b, std::size_t n);
    static int casecmp(const char* a, const char* b);
    static bool equals(const char* a, const char* b);
    static bool equals(const char* a, const char* b, std::size_t n);
    static bool caseequals(const char* a, const char* b);
    static bool caseequals(const char* a, const char* b, std::size_t n);
    static bool isDigit(char c);
    static const char* find(const char* s, char c);
    // The first byte of s that is one of chars.
    static const char* find(const char* s, const char* chars);
    static const char* findLast(const char* s, char c);
    static bool contains(const char* s, const char* chars);
    // Upper case in place.
    static void upr(char* s);
    static void upper(char* s);

    // Code page 65001 is UTF-8; 0, the system's ANSI code page, is UTF-8 here too; 28591 is
    // Latin-1. Counts include the terminator, which every conversion converts too; n is unused.
    // Conversions that do not fit return 0 and leave an empty text in dst (when size allows).
    static int wc2mb(char* dst, std::ptrdiff_t size, const char16_t* wide, std::ptrdiff_t n = -1);
    static char* wc2mb(const char16_t* wide, std::ptrdiff_t n = -1);
    static int mbNeededLength(const char16_t* wide, std::ptrdiff_t n = -1);
    static int mb2wc(char16_t* dst, std::ptrdiff_t size, const char* s, unsigned codepage);
    static int mb2wc(char16_t* dst, std::ptrdiff_t size, const char* s);
    static char16_t* mb2wc(const char* s, unsigned codepage);
    static char16_t* utf82wc(const char* s);
    static int wcNeededLength(const char* s, unsigned codepage);

    // printf formatting, always in the "C" locale. True when the whole output fitted.
    static bool vsformat(char* dst, std::size_t size, const char* format, va_list args);
    static bool sformat(char* dst, std::size_t size, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // A new array holding the whole output, however long.
    static char* vformat(const char* format, va_list args);
    static char* format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Only when the converted text fits (with its terminator) is it copied back.
    static bool convert_newlines(char* buf, std::size_t size);
};

// Replaces every occurrence of from, never searching inserted text again; an empty from
// changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);
// Every line end becomes CR LF.
void convert_newlines(std::string& text);
