#pragma once

#include "qor/text/FastString.h"

#include <cstdint>
#include <string>

namespace qor::text
{

// The C library's atoi of the text.
int strtoi(const std::string& text);
// atoi of the first len bytes; -1 for a len below 0 or of 50 and more.
int strtoi(const char* s, std::int32_t len);
int strtoi(const FastString<char>& string);

} // namespace qor::text
