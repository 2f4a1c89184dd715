#include "platform/instance/StartGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace instance
{

bool StartGuard::Take(const std::string& path, std::chrono::milliseconds wait)
{
    Release();
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        if (std::chrono::steady_clock::now() >= until)
        {
            close(descriptor);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
