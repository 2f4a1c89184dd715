/*
 * Decides whether an automatic update check is due from today's and the last check's day of the
 * year, and reads today's day in local time.
 */
#include "mainwindow/UpdateSchedule.h"

#include <ctime>

bool IsUpdateCheckDue(int today, int last, long interval)
{
    if (last == -1)
        return true;
    // Across a year end the gap wraps, so today 3 and last 360 give -357 + 365 = 8 days, which is
    // due weekly.
    int days = today - last;
    if (days < 0)
        days += 365; // also in leap years: a day early at worst
    switch (interval)
    {
    case kUpdateEveryStart:
        return true;
    case kUpdateDaily:
        return today != last;
    case kUpdateWeekly:
        return days >= 7;
    case kUpdateNever:
        return false;
    default:
        return days >= 31;
    }
}

int DayOfYearToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday;
}
