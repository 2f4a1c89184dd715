#pragma once

#include <cstdint>

// A table of fixed-size entries (the value of type code 13). Whoever holds the table owns its
// entries; LUTParam::CopyTable copies and frees them.
struct LookupTable
{
    std::int32_t count;
    std::int32_t entrySize; // 1, 2, 4 or 8 bytes
    std::uint8_t* entries;  // count * entrySize bytes; null when the table holds none
};
