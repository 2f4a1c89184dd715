#pragma once

#include "qor/text/FastString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor::text
{

// The C library's atoi of the text.
int strtoi(const char* text);
int strtoi(const std::string& text);
// atoi of the first len bytes; -1 for a len below 0 or of 50 and more.
int strtoi(const char* s, std::int32_t len);
int strtoi(const FastString<char>& string);
// The C library's strtod (in the "C" locale).
double strtod(const char* text);
double strtod(const std::string& text);
double strtod(const FastString<char>& string);
// "true" in any case and "1" are true; everything else is false.
bool strtob(const std::string& text);
// "a/b" as in image metadata; 0 without a "/", or when a or b is 0.
double frstrtod(const std::string& text);

// Radix 2 to 36 (else "invalid argument"); a minus sign only in radix 10, other radices write
// the 32-bit pattern.
std::string itostr(std::int32_t value, int radix = 10);
std::string ltostr(std::int64_t value);
std::string dtostr(double value);

std::string xmlEncode(const std::string& text);
// Letters and digits stay, a blank becomes "+", every other byte "%XX".
std::string urlEncode(const std::string& text);
std::string base64Encode(const void* bytes, std::size_t n);
// The absolute path of a "file:///" address; empty for anything else.
std::string urlToLocalPath(const std::string& url);
std::string localPathToUrl(const std::string& path);

// n separators give n + 1 pieces, empty ones included; the pieces share an owned text's buffer.
// An empty separator gives the whole text as one piece.
std::vector<FastString<char>> split(const FastString<char>& text, const FastString<char>& separator);
// The part before the first separator; the whole text when there is none.
FastString<char> splitStrRel2Sep(const FastString<char>& text, const FastString<char>& separator);

} // namespace qor::text
