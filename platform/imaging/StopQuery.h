#pragma once

#include <functional>

namespace imaging
{

// Asked on the decoding thread between the long steps of an open or a read (scans, strips,
// tiles, rows, marker walks): true ends it as Stopped. Empty asks nothing.
using StopQuery = std::function<bool()>;

inline bool StopAsked(const StopQuery& stop)
{
    return stop && stop();
}

} // namespace imaging
