/*
 * Table tests for pure functions of the update schedule. IsUpdateCheckDue takes today's day of the
 * year, the last check's day and an interval. IsBrowsableAddress judges addresses, and a final
 * check covers the path that HelpAddress builds. Each row prints its inputs when it fails.
 */
#include "mainwindow/UpdateSchedule.h"
#include "mainwindow/UpdateChecker.h"

#include <gtest/gtest.h>

namespace
{
TEST(UpdateScheduleTest, DueByIntervalAndDaysSinceTheLastCheck)
{
    const struct
    {
        // Days of the year; a last day of -1 means that no check was ever made.
        int today, last;
        long interval;
        bool due;
    } cases[] = {
        {100, -1, kUpdateNever, true}, // never checked: due whatever the interval
        {100, -1, kUpdateMonthly, true},
        {100, 100, kUpdateEveryStart, true},
        {100, 100, kUpdateDaily, false}, // also the same day of an earlier year
        {101, 100, kUpdateDaily, true},
        {3, 360, kUpdateWeekly, true},  // 8 days across the new year
        {2, 362, kUpdateWeekly, false}, // 5 days
        {100, 100, kUpdateWeekly, false},
        {40, 10, kUpdateMonthly, false}, // 30 days
        {41, 10, kUpdateMonthly, true},
        {40, 10, 7, false}, // unknown intervals are monthly
        {41, 10, 7, true},
        {40, 10, -1, false},
        {41, 10, -1, true},
        {300, 10, kUpdateNever, false},
    };
    // Each row runs on its own, so one failure does not hide the rest.
    for (const auto& c : cases)
        EXPECT_EQ(IsUpdateCheckDue(c.today, c.last, c.interval), c.due)
            << "today " << c.today << ", last " << c.last << ", interval " << c.interval;
}

TEST(BrowserAddressTest, OnlyHttpsAddressesAreOpened)
{
    const struct
    {
        const char* address;
        bool browsable;
    } cases[] = {
        {"https://example.org/update", true},
        {"HTTPS://example.org/", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"--help https://a", false},
        {"https://a b", false},
        {"https://a\n--x", false},
    };
    // Upper-case https passes. An address led by an option, or holding a space or a line break,
    // fails like the other schemes.
    for (const auto& c : cases)
        EXPECT_EQ(IsBrowsableAddress(c.address), c.browsable) << c.address;
    // Cutting through the third slash drops the scheme and host, so only the path and query are
    // compared.
    EXPECT_EQ(HelpAddress("en").AfterFirst('/').AfterFirst('/').AfterFirst('/'),
              "welcome/help.php?&lc=en&bid=0202&get=guides");
}

} // namespace
