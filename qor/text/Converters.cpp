#include "qor/text/Converters.h"

#include "qor/thread/ScratchPad.h"

#include <cstdlib>
#include <cstring>

namespace qor::text
{

namespace
{
// A zero-terminated form of the string: its own bytes when they are known to be terminated,
// else a copy in the calling thread's scratch buffer.
const char* terminated(const FastString<char>& string)
{
    if (string.isTerminated())
        return string.text();
    char* copy = thread::globalScratchPad().getBuffer(std::uint32_t(string.length()) + 1);
    std::memcpy(copy, string.text(), std::size_t(string.length()));
    copy[string.length()] = 0;
    return copy;
}
} // namespace

int strtoi(const std::string& text)
{
    return std::atoi(text.c_str());
}

int strtoi(const char* s, std::int32_t len)
{
    if (len < 0 || len >= 50)
        return -1;
    char copy[50];
    std::memcpy(copy, s, std::size_t(len));
    copy[len] = 0;
    return std::atoi(copy);
}

int strtoi(const FastString<char>& string)
{
    return std::atoi(terminated(string));
}

} // namespace qor::text
