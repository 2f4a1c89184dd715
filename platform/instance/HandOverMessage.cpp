#include "platform/instance/HandOverMessage.h"

#include <cstring>
#include <sys/stat.h>

namespace instance
{

bool IsValidUtf8(const char* text, std::size_t size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = s[i];
        std::size_t length;
        unsigned lowest;
        unsigned cp;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2, lowest = 0x80, cp = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3, lowest = 0x800, cp = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4, lowest = 0x10000, cp = lead & 0x07;
        }
        else
        {
            return false;
        }
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> AdmissibleHandOverPath(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return std::nullopt;
    const char* text = static_cast<const char*>(data);
    if (text[size - 1] == '\0')
        --size;
    if (size == 0 || size > kMaxHandOverPathBytes || std::memchr(text, '\0', size) != nullptr)
        return std::nullopt;
    if (text[0] != '/' || !IsValidUtf8(text, size))
        return std::nullopt;
    std::string path(text, size);
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return path;
}

} // namespace instance
