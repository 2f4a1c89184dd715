/*
 * Edits std::string texts in place, replacing substrings and turning every line end into CR LF.
 */
#include "qor/text/str.h"

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // The search resumes after the inserted text: replacing "a" with "aa" in "aa" matches at 0,
    // then at 2, giving "aaaa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void convert_newlines(std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r')
        {
            result += "\r\n";
            // A CR followed by an LF is one line end, so "a\r\nb" keeps a single break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else if (c == '\n')
        {
            result += "\r\n";
        }
        else
        {
            result += c;
        }
    }
    text.swap(result);
}
