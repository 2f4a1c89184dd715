#include "host/SharedProfiles.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace
{
// Profiles of one camera are the same bytes, and other profiles differ from them in their header
// (size, date, identity) or their tables almost always: the hash reads the header and a sample of
// 64 bytes in every 64 KiB, a profile of megabytes costing a few kilobytes of it, and profiles of
// one hash are told apart by their whole bytes.
size_t SampledHash(const std::vector<uint8_t>& bytes)
{
    constexpr size_t kHeaderBytes = 128;
    constexpr size_t kSampleBytes = 64;
    constexpr size_t kSampleStride = 64 * 1024;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t hash = std::hash<std::string_view>{}(all.substr(0, kHeaderBytes));
    for (size_t at = kHeaderBytes; at < all.size(); at += kSampleStride)
        hash = hash * 31 + std::hash<std::string_view>{}(all.substr(at, kSampleBytes));
    return hash * 31 +
           std::hash<std::string_view>{}(all.substr(all.size() - std::min(all.size(), kSampleBytes)));
}
} // namespace

imaging::ColourContext SharedProfiles::Share(const imaging::ColourContext& profile)
{
    const size_t hash = SampledHash(profile.Bytes());
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto held = first; held != last; ++held)
        if (held->second == profile)
            return held->second;
    return byHash_.emplace(hash, profile)->second;
}
