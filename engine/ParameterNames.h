#pragma once

#include <cstdint>
#include <string>

// Names of per-point values: "Handle[3]", "Handle[3].Structure", "UserColor[3]".
inline std::string IndexedName(const char* base, int32_t index, const char* suffix = "")
{
    return std::string(base) + "[" + std::to_string(index) + "]" + suffix;
}
