#pragma once

#include "qor/thread/ThreadInterruptedException.h"

#include <algorithm>
#include <boost/thread/exceptions.hpp>
#include <cmath>
#include <cstdint>

namespace qor::thread
{

// Seconds as whole milliseconds, truncated toward zero; far too large values are capped.
inline std::int64_t wholeMilliseconds(double seconds)
{
    constexpr double cap = 1e15;
    const double ms = seconds * 1000.0;
    if (std::isnan(ms))
        return 0;
    return std::int64_t(std::clamp(ms, -cap, cap));
}

// Runs a Boost wait and turns Boost's interruption into the library's exception.
template <class Wait> auto atInterruptionPoint(Wait&& wait)
{
    try
    {
        return wait();
    }
    catch (const boost::thread_interrupted&)
    {
        throw ThreadInterruptedException();
    }
}

} // namespace qor::thread
