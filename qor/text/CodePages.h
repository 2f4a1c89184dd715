#pragma once

#include <string>
#include <string_view>

namespace qor::text
{

constexpr unsigned codePageSystem = 0; // the system's ANSI code page: UTF-8 here
constexpr unsigned codePageLatin1 = 28591;
constexpr unsigned codePageUtf8 = 65001;

// Decodes a zero-terminated text; false for a code page this system does not know. Malformed
// UTF-8 becomes U+FFFD.
bool decodeToUtf16(const char* text, unsigned codepage, std::u16string& out);
// Unpaired surrogates become U+FFFD.
std::string encodeUtf8(const char16_t* wide);
// Bytes as text to show, a file name say: valid UTF-8 as it is, each malformed byte as U+FFFD.
std::string replaceMalformedUtf8(const std::string& bytes);

// Reads one UTF-8 sequence of the bytes up to `end` and advances past it; overlong forms,
// surrogates, code points beyond U+10FFFF and truncated sequences give U+FFFD for their first byte.
char32_t nextUtf8(const unsigned char*& text, const unsigned char* end);
void appendUtf8(std::string& out, char32_t code);
// Whether the bytes are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

} // namespace qor::text
