#pragma once

#include <cstdint>

// Memory the process may still take: the system's available memory, capped by what the
// address-space limit leaves.
uint64_t AvailableMemory();
