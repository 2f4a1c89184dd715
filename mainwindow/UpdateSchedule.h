#pragma once

// When the update checker runs by itself: at most once per start, by the chosen interval.
enum UpdateInterval
{
    kUpdateEveryStart = 0,
    kUpdateDaily = 1,
    kUpdateWeekly = 2,
    kUpdateMonthly = 3,
    kUpdateNever = 4
};

// Today and last are days of the year (0 for 1 January); last is -1 when no check ever ended,
// which makes a check due whatever the interval. Unknown intervals count as monthly.
bool IsUpdateCheckDue(int today, int last, long interval);

// Today's day of the year in local time.
int DayOfYearToday();
