#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace instance
{

// The only topic a running instance serves.
inline constexpr char kHandOverTopic[] = "instance";
// Request item that answers what became of the connection's last path.
inline constexpr char kHandOverResultItem[] = "result";
// The running instance's verdict on one path, sent as the reply to kHandOverResultItem.
enum class HandOverAnswer
{
    Refused, // "0": not taken, for one thing a file the instance cannot read
    Taken,   // "1": admitted, or queued to be
    Later,   // "2": the instance is closing, writing its images first if asked to; the sender opens it then
};
char AnswerCharacter(HandOverAnswer answer);
HandOverAnswer AnswerFromReply(const void* data, std::size_t size);

// Longest path, in bytes, that a hand-over may carry (the system's PATH_MAX).
inline constexpr std::size_t kMaxHandOverPathBytes = 4096;

// The path one hand-over message carries, when it is one: absolute, at most
// kMaxHandOverPathBytes without NUL, in bytes as the system's file names are (not always UTF-8). The sender's
// single terminating NUL is allowed. Whether it names a file the instance can open is the instance's to find
// out and report.
std::optional<std::string> HandOverPath(const void* data, std::size_t size);

// True when the path names a regular file (links followed) that this process can open to read.
bool IsReadableRegularFile(const std::string& path);

} // namespace instance
