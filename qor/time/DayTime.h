/*
 * Holds a time of day as hour, minute, second and microsecond and compares it field by field from
 * the hour down. It can also give the total microseconds since midnight. The constructor stores
 * its values without range checks.
 */
#pragma once

#include <cstdint>
#include <tuple>

namespace qor::time
{

// A time of day down to the microsecond.
class DayTime
{
public:
    DayTime() = default;
    DayTime(int hour, int minute, int second, std::uint32_t microsecond)
        : microsecond_(microsecond), second_(std::uint8_t(second)), minute_(std::uint8_t(minute)),
          hour_(std::uint8_t(hour))
    {
    }

    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }
    std::uint32_t microsecond() const { return microsecond_; }
    // Example: 01:02:03.000004 gives (3 + 2 * 60 + 1 * 3600) * 1000000 + 4 = 3723000004.
    std::uint64_t microsecondsFromMidnight() const
    {
        return (std::uint64_t(second_) + std::uint64_t(minute_) * 60 + std::uint64_t(hour_) * 3600) *
                   1000000 +
               microsecond_;
    }

    friend bool operator==(const DayTime& a, const DayTime& b) { return a.key() == b.key(); }
    friend bool operator<(const DayTime& a, const DayTime& b) { return a.key() < b.key(); }
    friend bool operator>(const DayTime& a, const DayTime& b) { return b < a; }

private:
    // The members are laid out microsecond first, so this tuple of references restores the order
    // hour, minute, second, microsecond for equality and ordering without copying the fields.
    std::tuple<const std::uint8_t&, const std::uint8_t&, const std::uint8_t&, const std::uint32_t&>
    key() const
    {
        return std::tie(hour_, minute_, second_, microsecond_);
    }

    std::uint32_t microsecond_ = 0;
    std::uint8_t second_ = 0;
    std::uint8_t minute_ = 0;
    std::uint8_t hour_ = 0;
};

} // namespace qor::time
