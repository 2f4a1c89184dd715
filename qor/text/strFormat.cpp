#include "qor/text/str.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace
{
// Created once; numbers are always written with the "C" locale's decimal point.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope
{
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// vsnprintf in the "C" locale: the length the whole output needs, or -1.
int formatInto(char* dst, std::size_t size, const char* format, va_list args)
{
    CLocaleScope scope;
    return std::vsnprintf(dst, size, format, args);
}

constexpr std::size_t firstAttempt = 1024;
} // namespace

bool str::vsformat(char* dst, std::size_t size, const char* format, va_list args)
{
    if (!dst || size == 0 || !format)
        throw std::runtime_error("invalid argument");
    const int written = formatInto(dst, size, format, args);
    dst[size - 1] = 0;
    return written >= 0 && std::size_t(written) < size;
}

bool str::sformat(char* dst, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool fitted = vsformat(dst, size, format, args);
    va_end(args);
    return fitted;
}

char* str::vformat(const char* format, va_list args)
{
    if (!format)
        throw std::runtime_error("invalid argument");
    va_list again;
    va_copy(again, args);
    char buffer[firstAttempt];
    const int needed = formatInto(buffer, sizeof buffer, format, args);
    if (needed < 0 || std::size_t(needed) < sizeof buffer)
    {
        va_end(again);
        if (needed < 0)
            throw std::runtime_error("invalid argument");
        return duplicate(buffer);
    }
    // The first attempt told how long the whole output is: the second one fits it exactly.
    char* result = alloc(std::size_t(needed));
    formatInto(result, std::size_t(needed) + 1, format, again);
    va_end(again);
    return result;
}

char* str::format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* result = nullptr;
    try
    {
        result = vformat(format, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    return result;
}

bool str::convert_newlines(char* buf, std::size_t size)
{
    std::string text(buf);
    ::convert_newlines(text);
    if (text.size() >= size)
        return false;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}
