#include "platform/instance/StartGuard.h"

#include "platform/instance/WakeWait.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace instance
{

namespace
{
// A lock has no readiness to wait for: it is tried again after this, a stop heard at once.
constexpr std::chrono::milliseconds kRetry{10};
} // namespace

bool StartGuard::Take(const std::string& path, int stopWake, std::chrono::milliseconds wait)
{
    Release();
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || WaitForWake(stopWake, std::min(kRetry, left)))
        {
            close(descriptor);
            return false;
        }
    }
    descriptor_ = descriptor;
    return true;
}

void StartGuard::Release()
{
    if (descriptor_ < 0)
        return;
    close(descriptor_); // closing the only descriptor drops the lock
    descriptor_ = -1;
}

} // namespace instance
