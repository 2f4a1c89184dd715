#pragma once

#include <chrono>
#include <string>

namespace instance
{

// Lets one start of the user at a time decide whether it is the first instance, and lets a
// first instance stop serving and give up its lock before the next start decides: a lock whose
// socket does not answer is then known to be stale, not one whose owner is about to serve.
// The lock is the kernel's, so a start that dies lets the others go on.
class StartGuard
{
public:
    StartGuard() = default;
    ~StartGuard() { Release(); }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // Waits for the guard file's lock up to the time, or until the stop's wake (-1: none) is
    // readable; false when it was not had (a start that hangs while deciding, or a stop), and the
    // caller goes on unguarded.
    bool Take(const std::string& path, int stopWake = -1,
              std::chrono::milliseconds wait = std::chrono::seconds(5));
    void Release();

private:
    int descriptor_ = -1;
};

} // namespace instance
