#include "platform/instance/WakeWait.h"

#include <cerrno>
#include <poll.h>

namespace instance
{

bool WaitForWake(int wake, std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    for (;;)
    {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd wait{wake, POLLIN, 0};
        const int ready = poll(&wait, 1, left.count() > 0 ? int(left.count()) : 0);
        if (ready > 0)
            return true;
        // A signal cuts a poll short whatever its handler asks: the stop's own handler has written
        // the wake before its poll returns.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace instance
