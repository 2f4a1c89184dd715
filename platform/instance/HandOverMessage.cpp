/*
 * Turns a verdict into one character and back, checks that a message's bytes are one absolute
 * path, and tests whether a path opens as a readable regular file.
 */
#include "platform/instance/HandOverMessage.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace instance
{

char AnswerCharacter(HandOverAnswer answer)
{
    switch (answer)
    {
    case HandOverAnswer::Taken:
        return '1';
    case HandOverAnswer::Later:
        return '2';
    case HandOverAnswer::Refused:
        break;
    }
    // Refused, and any value outside the enum, is sent as '0'.
    return '0';
}

HandOverAnswer AnswerFromReply(const void* data, std::size_t size)
{
    if (data == nullptr || size < 1)
        return HandOverAnswer::Refused;
    // Only the first byte counts: "1" or "1x" reads as Taken, and any other byte reads as Refused.
    for (const HandOverAnswer answer : {HandOverAnswer::Taken, HandOverAnswer::Later})
        if (*static_cast<const char*>(data) == AnswerCharacter(answer))
            return answer;
    return HandOverAnswer::Refused;
}

std::optional<std::string> HandOverPath(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return std::nullopt;
    const char* text = static_cast<const char*>(data);
    // "/a\0" with size 3 becomes "/a"; "/a\0\0" still holds a NUL after the one is dropped and is
    // refused.
    if (text[size - 1] == '\0')
        --size;
    if (size == 0 || size > kMaxHandOverPathBytes || std::memchr(text, '\0', size) != nullptr)
        return std::nullopt;
    if (text[0] != '/')
        return std::nullopt;
    return std::string(text, size);
}

bool IsReadableRegularFile(const std::string& path)
{
    // Without blocking on a FIFO's missing writer.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info;
    // fstat on the open descriptor checks the very file opened, after links were followed.
    const bool regular = fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    close(file);
    return regular;
}

} // namespace instance
