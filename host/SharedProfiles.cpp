#include "host/SharedProfiles.h"

#include <functional>
#include <string_view>

imaging::ColourContext SharedProfiles::Share(const imaging::ColourContext& profile)
{
    const std::vector<uint8_t>& bytes = profile.Bytes();
    const size_t hash =
        std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto held = first; held != last; ++held)
        if (held->second == profile)
            return held->second;
    return byHash_.emplace(hash, profile)->second;
}
