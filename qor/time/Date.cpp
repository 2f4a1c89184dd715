/*
 * Builds calendar dates from year, month and day and derives the day of the year, weekday and ISO
 * week through the Boost Gregorian calendar when the date exists. The second constructor takes
 * those derived fields as given, and comparison uses only the stored parts.
 */
#include "qor/time/Date.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <tuple>

namespace qor::time
{

Date::Date(std::int32_t year, int month, int day, CalendarType calendar)
    : calendar_(calendar), year_(year), month_(std::uint8_t(month)), day_(std::uint8_t(day))
{
    // Outside the calendar library's years a narrowing cast could turn into another valid year.
    if (year < 1400 || year > 9999)
        return;
    try
    {
        // Boost throws a std::out_of_range subclass for a bad month or day, such as month 13 or
        // February 30, which leaves the derived fields at 0.
        const boost::gregorian::date date(static_cast<unsigned short>(year),
                                          static_cast<unsigned short>(month),
                                          static_cast<unsigned short>(day));
        dayOfYear_ = std::uint16_t(date.day_of_year());
        dayOfWeek_ = std::uint8_t(date.day_of_week().as_number());
        // The ISO week can belong to the neighbouring year: 2021-01-01 gets week 53.
        week_ = std::uint8_t(date.week_number());
    }
    catch (const std::out_of_range&)
    {
        // Not a calendar date: the derived fields stay 0.
    }
}

// Nothing is checked or derived here; every field is kept exactly as passed, narrowed to its
// stored width.
Date::Date(std::int32_t year, int month, int day, int dayOfYear, int dayOfWeek, int week,
           CalendarType calendar)
    : calendar_(calendar), year_(year), dayOfYear_(std::uint16_t(dayOfYear)), month_(std::uint8_t(month)),
      day_(std::uint8_t(day)), dayOfWeek_(std::uint8_t(dayOfWeek)), week_(std::uint8_t(week))
{
}

bool Date::sameDayAs(const Date& other) const
{
    return year_ == other.year_ && month_ == other.month_ && day_ == other.day_;
}

bool operator<(const Date& a, const Date& b)
{
    // The calendar is left out, so dates of different calendars on the same day are neither less
    // nor greater.
    return std::tie(a.year_, a.month_, a.day_) < std::tie(b.year_, b.month_, b.day_);
}

} // namespace qor::time
