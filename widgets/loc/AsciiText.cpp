#include "widgets/loc/AsciiText.h"

char AsciiLower(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

std::string AsciiLower(std::string_view text)
{
    std::string lowered(text);
    for (char& byte : lowered)
        byte = AsciiLower(byte);
    return lowered;
}

// One pass is enough: a replacement leaves a line feed, which cannot start a new pair.
std::string ExpandLineBreaks(std::string_view text)
{
    std::string expanded;
    expanded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            expanded += '\n';
            ++i;
        }
        else
            expanded += text[i];
    }
    return expanded;
}
