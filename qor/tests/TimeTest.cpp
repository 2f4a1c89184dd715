/*
 * Checks the time types against fixed numbers: how Timestamp parses meta date strings and which
 * warnings it logs, its millisecond arithmetic, and how Date, DayTime and Time compare and fill
 * their derived fields. A changed expectation here means that callers see changed behaviour.
 */
#include "qor/time/Time.h"
#include "qor/time/Date.h"
#include "qor/time/DayTime.h"
#include "qor/time/Timestamp.h"

#include "qor/tests/RecordingLogWriter.h"

#include <gtest/gtest.h>

namespace
{

using namespace qor::time;

constexpr std::int64_t christmasEve2009 = 1261679400000; // 2009-12-24 18:30:00 UTC

// One parse case: the text, the milliseconds from the reference time it must give, and how many
// log entries the parse may write.
struct MetaCase
{
    const char* text;
    std::int64_t milliseconds;
    std::size_t warnings;
};

TEST(TimestampTest, FromMetaString)
{
    // Malformed layouts give 0 without a warning, while fields that parse but name no real date
    // warn once. Hours, minutes and seconds out of range are carried on, not refused: 25:70:99
    // lies 94299 s past midnight, 27699 s after 18:30:00, so that case expects christmasEve2009 +
    // 27699000.
    const MetaCase cases[] = {
        {"2009:12:24 18:30:00", christmasEve2009, 0},
        {"2009-12-24T18:30:00", christmasEve2009, 0},
        {"2009:12:24 18:30:00 and more", christmasEve2009, 0},
        {"2009:12:24 18:30:0", 0, 0},
        {"", 0, 0},
        {"1970:01:01 00:00:00", 0, 0},
        {"1969:12:31 23:59:59", -1000, 0},
        {"2009:12:24 25:70:99", christmasEve2009 + (25 * 3600 + 70 * 60 + 99 - 18 * 3600 - 30 * 60) * 1000,
         0},
        {"2008:02:29 00:00:00", 1204243200000, 0},
        {"2009:02:30 00:00:00", 0, 1},
        {"2009:13:01 00:00:00", 0, 1},
        {"2009:00:01 00:00:00", 0, 1},
        {"2009:01:00 00:00:00", 0, 1},
        {"1399:01:01 00:00:00", 0, 1},
        {"abcd:ef:gh ij:kl:mn", 0, 1},
    };
    for (const MetaCase& c : cases)
    {
        // A writer per case, so that the count below covers only this case's parse.
        qor::testing::RecordingLogWriter writer;
        EXPECT_EQ(Timestamp::fromMetaString(c.text).unitsFromRefTime(), c.milliseconds) << c.text;
        const auto entries = writer.entries();
        // ASSERT, not EXPECT: a wrong count ends the test before entries[0] is read from an empty
        // list.
        ASSERT_EQ(entries.size(), c.warnings) << c.text;
        if (c.warnings)
        {
            EXPECT_EQ(entries[0].level, 3);
            EXPECT_EQ(entries[0].line, 39);
            EXPECT_EQ(entries[0].file, "..\\..\\qor\\time\\Timestamp");
            // rfind at position 0 only checks that the message starts with the quoted text; the
            // reason after it may be anything.
            EXPECT_EQ(entries[0].message.rfind(
                          "Failed to convert meta date/time string: '" + std::string(c.text) + "': ", 0),
                      0u)
                << entries[0].message;
        }
    }
    EXPECT_EQ(Timestamp::fromMetaString(nullptr).unitsFromRefTime(), 0);
}

TEST(TimestampTest, ArithmeticAndComparison)
{
    const Timestamp eve{std::uint64_t(christmasEve2009)};
    EXPECT_EQ(eve.toTime_t(), christmasEve2009 / 1000);
    EXPECT_EQ(Timestamp::unitsPerSecond(), 1000);
    const Timestamp negative = Timestamp() - 1500;
    EXPECT_EQ(negative.unitsFromRefTime(), -1500);
    // -1500 ms must give -1 s, which is -1500 / 1000 rounded toward zero as integer division
    // rounds it, not the floor -2.
    EXPECT_EQ(negative.toTime_t(), -1);
    EXPECT_TRUE(negative < Timestamp());
    EXPECT_EQ((eve + 250) - eve, 250);
    EXPECT_TRUE(eve + 1 > eve);
    EXPECT_TRUE(eve >= eve && eve <= eve && eve == eve && eve != eve + 1);
}

TEST(TimestampTest, NowIsAfterThisCodeWasWritten)
{
    EXPECT_GT(Timestamp::now().unitsFromRefTime(), christmasEve2009);
    const Timestamp earlier = Timestamp::now();
    const Timestamp later = Timestamp::now();
    EXPECT_LE(earlier - later, 0);
}

TEST(DateTest, EqualityIncludesTheCalendarAndOrderingIgnoresIt)
{
    const Date a(2009, 12, 24);
    const Date b(2009, 12, 24, 358, 4, 52);
    // The calendar is the only difference from a: equality sees it, but neither < nor > does, so
    // the two dates are unequal yet unordered.
    const Date otherCalendar(2009, 12, 24, CalendarType(1));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == otherCalendar);
    EXPECT_TRUE(a != otherCalendar);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a < otherCalendar);
    EXPECT_TRUE(Date(2009, 11, 30) < a);
    EXPECT_TRUE(Date(2010, 1, 1) > a);
    EXPECT_TRUE(Date(2009, 12, 23) < a);
}

TEST(DateTest, FourArgumentFormFillsTheDerivedFieldsOfRealDates)
{
    const Date eve(2009, 12, 24);
    EXPECT_EQ(eve.dayOfYear(), 358);
    EXPECT_EQ(eve.dayOfWeek(), 4); // a Thursday
    EXPECT_EQ(eve.week(), 52);
    // A date that does not exist keeps the fields it was given but gets no derived ones, so
    // dayOfYear stays 0.
    const Date impossible(2009, 2, 30);
    EXPECT_EQ(impossible.day(), 30);
    EXPECT_EQ(impossible.dayOfYear(), 0);
    EXPECT_EQ(Date().year(), 0);
}

TEST(DayTimeTest, FieldsOrderingAndMicroseconds)
{
    const DayTime t(18, 30, 5, 250);
    EXPECT_EQ(t.hour(), 18);
    EXPECT_EQ(t.minute(), 30);
    EXPECT_EQ(t.second(), 5);
    // 18ull keeps the sum in 64 bits: 66605 s times 1000000 is 66605000000, more than a 32-bit int
    // holds. The 250 given as the fourth argument is added as microseconds.
    EXPECT_EQ(t.microsecondsFromMidnight(), (18ull * 3600 + 30 * 60 + 5) * 1000000 + 250);
    EXPECT_TRUE(DayTime(18, 30, 5, 249) < t);
    EXPECT_TRUE(DayTime(19, 0, 0, 0) > t);
    EXPECT_FALSE(t < t);
    EXPECT_FALSE(t > t);
    EXPECT_TRUE(t == DayTime(18, 30, 5, 250));
    EXPECT_TRUE(t != DayTime());
}

TEST(TimeTest, ComparesDateThenTimeOfDay)
{
    Time morning;
    morning.date() = Date(2009, 12, 24);
    morning.dayTime() = DayTime(8, 0, 0, 0);
    Time evening = morning;
    evening.dayTime() = DayTime(18, 30, 0, 0);
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    EXPECT_FALSE(morning > morning);
    EXPECT_TRUE(morning == morning);
    EXPECT_TRUE(morning != evening);
    EXPECT_EQ(evening.hour(), 18);
    EXPECT_EQ(evening.year(), 2009);
    EXPECT_EQ(evening.dayOfYear(), 358);
    EXPECT_FALSE(evening.isDST());
    Time otherCalendar = evening;
    otherCalendar.date() = Date(2009, 12, 24, CalendarType(1));
    // Its time of day is later than morning's, yet it is expected to be after morning by neither
    // test: its date differs only in calendar, so it is neither equal to nor ordered against
    // morning's date.
    EXPECT_FALSE(morning < otherCalendar);
    EXPECT_FALSE(otherCalendar < morning);
    EXPECT_EQ(Time().year(), 0);
}

} // namespace
