#pragma once

#include <cstdint>

namespace qor::time
{

// Stored and compared, never interpreted.
enum CalendarType : std::int32_t
{
    calendarGregorian = 0
};

// A calendar date. Equality looks at calendar, year, month and day; ordering at year, month and day.
class Date
{
public:
    Date() = default;
    // Fills the day of the year, day of the week (0 Sunday) and ISO week when the date exists.
    Date(std::int32_t year, int month, int day, CalendarType calendar = calendarGregorian);
    Date(std::int32_t year, int month, int day, int dayOfYear, int dayOfWeek, int week,
         CalendarType calendar = calendarGregorian);

    CalendarType calendar() const { return calendar_; }
    std::int32_t year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int dayOfYear() const { return dayOfYear_; }
    int dayOfWeek() const { return dayOfWeek_; }
    int week() const { return week_; }

    bool sameDayAs(const Date& other) const;
    friend bool operator==(const Date& a, const Date& b)
    {
        return a.calendar_ == b.calendar_ && a.sameDayAs(b);
    }
    friend bool operator<(const Date& a, const Date& b);
    friend bool operator>(const Date& a, const Date& b) { return b < a; }

private:
    CalendarType calendar_ = calendarGregorian;
    std::int32_t year_ = 0;
    std::uint16_t dayOfYear_ = 0;
    std::uint8_t month_ = 0;
    std::uint8_t day_ = 0;
    std::uint8_t dayOfWeek_ = 0;
    std::uint8_t week_ = 0;
};

} // namespace qor::time
