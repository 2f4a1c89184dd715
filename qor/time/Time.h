#pragma once

#include "qor/time/Date.h"
#include "qor/time/DayTime.h"

#include <cstdint>

namespace qor::time
{

// A broken-down date and time of day, set through its parts.
class Time
{
public:
    Time() = default;

    Date& date() { return date_; }
    const Date& date() const { return date_; }
    DayTime& dayTime() { return dayTime_; }
    const DayTime& dayTime() const { return dayTime_; }

    std::int32_t year() const { return date_.year(); }
    int month() const { return date_.month(); }
    int day() const { return date_.day(); }
    int dayOfYear() const { return date_.dayOfYear(); }
    int dayOfWeek() const { return date_.dayOfWeek(); }
    int week() const { return date_.week(); }
    int hour() const { return dayTime_.hour(); }
    int minute() const { return dayTime_.minute(); }
    int second() const { return dayTime_.second(); }
    bool isDST() const { return false; }

    friend bool operator==(const Time& a, const Time& b)
    {
        return a.date_ == b.date_ && a.dayTime_ == b.dayTime_ && a.zoneBias_ == b.zoneBias_;
    }
    // Times of different calendars on the same day are not ordered.
    friend bool operator<(const Time& a, const Time& b)
    {
        if (a.date_ < b.date_)
            return true;
        return a.date_ == b.date_ && a.dayTime_ < b.dayTime_;
    }
    friend bool operator>(const Time& a, const Time& b) { return b < a; }

private:
    Date date_;
    DayTime dayTime_;
    // Compared for equality only; nothing sets it yet.
    std::int32_t zoneBias_ = 0;
};

// A span between two times; only ever assigned.
class TimeDiff
{
private:
    std::int64_t microseconds_ = 0;
};

} // namespace qor::time
