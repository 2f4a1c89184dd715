#pragma once

#include <string>
#include <string_view>

// Byte-wise helpers for keys and codes: only "A" to "Z" change case, so multi-byte UTF-8 characters
// pass through untouched.
char AsciiLower(char byte);
std::string AsciiLower(std::string_view text);

// Replaces every backslash-"n" pair by a line break.
std::string ExpandLineBreaks(std::string_view text);
