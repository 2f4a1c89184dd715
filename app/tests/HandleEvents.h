#pragma once

// The in-process program tests hand the toolkit its events between short sleeps, as a user's
// session would leave it time to.
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <functional>

#include <wx/app.h>

// Handles events until the condition holds; false when it never did before the deadline.
inline bool HandleEventsUntil(const std::function<bool()>& condition,
                              std::chrono::milliseconds deadline = kPatience)
{
    return WaitUntil(condition, deadline, [] { wxTheApp->Yield(true); });
}

// Handles events for a while, so that what start-up posted is shown.
inline void HandleEventsFor(std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    HandleEventsUntil([until] { return std::chrono::steady_clock::now() >= until; });
}
