#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace instance
{

// The only topic a running instance serves.
inline constexpr char kHandOverTopic[] = "instance";
// Request item that answers whether the connection's last path was admitted ("1") or not ("0").
inline constexpr char kHandOverResultItem[] = "result";
// Longest path, in bytes of UTF-8, that a hand-over may carry (the system's PATH_MAX).
inline constexpr std::size_t kMaxHandOverPathBytes = 4096;

// The path one hand-over message carries, when a running instance may admit it: an absolute
// path to an existing regular file (links followed), valid UTF-8 of at most
// kMaxHandOverPathBytes without NUL. The sender's single terminating NUL is allowed.
std::optional<std::string> AdmissibleHandOverPath(const void* data, std::size_t size);

// True when the bytes are well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(const char* text, std::size_t size);

} // namespace instance
