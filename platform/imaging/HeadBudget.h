#pragma once

#include <algorithm>
#include <cstdint>

namespace imaging
{

// What the window's thread may read of one file's head, all its readers together. Each read costs
// its bytes, at least kLeastReadBytes, so that a walk of many small reads (a chain of tiny
// directories) costs as much as a walk of their bytes would, and the number of reads is bounded too.
struct HeadBudget
{
    uint64_t maxBytes = 0;
    uint64_t charged = 0;
    bool exhausted = false; // a read was refused

    static constexpr uint64_t kLeastReadBytes = 256;

    // Charges a read of `bytes`; false, charging nothing, where it would pass the bound.
    bool Charge(uint64_t bytes)
    {
        const uint64_t cost = std::max(bytes, kLeastReadBytes);
        exhausted = exhausted || charged > maxBytes || cost > maxBytes - charged;
        if (exhausted)
            return false;
        charged += cost;
        return true;
    }
};

} // namespace imaging
