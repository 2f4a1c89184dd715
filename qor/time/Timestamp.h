#pragma once

#include <compare>
#include <cstdint>

namespace qor::time
{

// A point in time: milliseconds since 1970-01-01 00:00:00 UTC.
class Timestamp
{
public:
    Timestamp() = default;
    Timestamp(std::uint64_t count) : count_(std::int64_t(count)) {}

    static constexpr std::int64_t unitsPerSecond() { return 1000; }
    std::int64_t unitsFromRefTime() const { return count_; }
    // Whole seconds since 1970, truncated toward zero.
    std::int64_t toTime_t() const { return count_ / 1000; }

    static Timestamp now();
    // Reads "YYYY:MM:DD hh:mm:ss" as found in image metadata; 0 when it is no valid date.
    static Timestamp fromMetaString(const char* text);

    std::int64_t operator-(const Timestamp& other) const { return count_ - other.count_; }
    Timestamp operator-(std::int64_t ms) const { return fromCount(count_ - ms); }
    Timestamp operator+(std::int64_t ms) const { return fromCount(count_ + ms); }

    friend auto operator<=>(const Timestamp&, const Timestamp&) = default;

private:
    static Timestamp fromCount(std::int64_t count) { return Timestamp(std::uint64_t(count)); }

    std::int64_t count_ = 0;
};

} // namespace qor::time
