#pragma once

// The one way the tests wait: for the event they mean, with a deadline that only a wait that never
// ends reaches. A loaded machine under the sanitizers makes a test slower, never failed; no test
// asserts how long anything took.
#include <chrono>
#include <functional>
#include <thread>

// Far beyond what any wait needs on a loaded machine under the sanitizers, and well below the
// CTest timeout, so that a wait that never ends fails with its own message.
inline constexpr std::chrono::seconds kPatience{60};

// Checks `done` until it holds, calling `meanwhile` (e.g. the toolkit's event handling) between
// checks; false when the deadline passed first.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kPatience,
                      const std::function<void()>& meanwhile = {})
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return done();
        if (meanwhile)
            meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
