#pragma once

#include <chrono>

namespace instance
{

// Waits up to `time` for the wake descriptor to become readable, as a stop of the process makes
// it; true once it is. Without a descriptor (-1) it only waits. A zero time asks without waiting.
bool WaitForWake(int wake, std::chrono::milliseconds time);

} // namespace instance
