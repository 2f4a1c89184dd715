#include "qor/time/Timestamp.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace qor::time
{

namespace
{
const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
} // namespace

Timestamp Timestamp::now()
{
    const auto sinceEpoch = boost::posix_time::microsec_clock::universal_time() - epoch;
    return Timestamp(std::uint64_t(sinceEpoch.total_microseconds() / 1000));
}

} // namespace qor::time
