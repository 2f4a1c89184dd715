#pragma once

// The in-process program tests hand the toolkit its events between short sleeps, as a user's
// session would leave it time to.
#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>

// Handles events until the condition holds; false after twenty seconds.
inline bool HandleEventsUntil(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Handles events for a while, so that what start-up posted is shown.
inline void HandleEventsFor(std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    HandleEventsUntil([until] { return std::chrono::steady_clock::now() >= until; });
}
