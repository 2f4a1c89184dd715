/*
 * Makes Timestamps in milliseconds since 1970 UTC, either from the current UTC clock or from a
 * fixed-width "YYYY:MM:DD hh:mm:ss" text. Each field of the text is read at a fixed offset and
 * built into a Boost date and time. Both paths subtract the epoch and use the whole milliseconds.
 */
#include "qor/time/Timestamp.h"

#include "qor/debug/Log.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qor::time
{

namespace
{
const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));

// The metadata form "YYYY:MM:DD hh:mm:ss".
constexpr std::size_t metaTextLength = 19;

// atoi of a fixed field; the separators around it are not checked.
int field(const char* text, std::size_t position, std::size_t length)
{
    // atoi stops at the first non-digit, so "20x4" reads as 20 and letters alone read as 0.
    return std::atoi(std::string(text + position, length).c_str());
}

std::int64_t millisecondsSinceEpoch(const boost::posix_time::ptime& time)
{
    return (time - epoch).total_milliseconds();
}
} // namespace

Timestamp Timestamp::now()
{
    const auto sinceEpoch = boost::posix_time::microsec_clock::universal_time() - epoch;
    // Microseconds are truncated to whole milliseconds.
    return Timestamp(std::uint64_t(sinceEpoch.total_microseconds() / 1000));
}

Timestamp Timestamp::fromMetaString(const char* text)
{
    // A null or short text gives the zero Timestamp without a log entry; longer texts are read
    // only in their first 19 characters.
    if (!text || std::strlen(text) < metaTextLength)
        return Timestamp();
    try
    {
        const int year = field(text, 0, 4);
        const int month = field(text, 5, 2);
        const int day = field(text, 8, 2);
        // A year below 1400 (for example, 20 read from "20x4") or a bad month or day throws
        // std::out_of_range, which is handled below.
        const boost::gregorian::date date(static_cast<unsigned short>(year),
                                          static_cast<unsigned short>(month),
                                          static_cast<unsigned short>(day));
        // The time of day is not range-checked: 25:70:99 carries over into the next day.
        const boost::posix_time::ptime time =
            boost::posix_time::ptime(date) + boost::posix_time::hours(field(text, 11, 2)) +
            boost::posix_time::minutes(field(text, 14, 2)) + boost::posix_time::seconds(field(text, 17, 2));
        // Dates before 1970 give a negative count, which survives the round trip through the
        // unsigned constructor.
        return fromCount(millisecondsSinceEpoch(time));
    }
    catch (const std::out_of_range& error)
    {
        debug::logf("..\\..\\qor\\time\\Timestamp", 39, debug::levelWarning,
                    "Failed to convert meta date/time string: '%*': %*")
            .add(text)
            .add(error.what());
        return Timestamp();
    }
}

} // namespace qor::time
