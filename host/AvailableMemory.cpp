/*
 * Estimates how much more memory the process may take by reading MemAvailable from /proc/meminfo
 * and the process's size from /proc/self/statm. Whichever bound is missing counts as unlimited, so
 * the smaller of the two decides.
 */
#include "host/AvailableMemory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

uint64_t SystemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    // The file is read as key, value and unit triples. If MemAvailable is never found, the maximum
    // is returned, so the min in AvailableMemory leaves only the address-space bound.
    while (meminfo >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024;
    return std::numeric_limits<uint64_t>::max();
}

uint64_t AddressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<uint64_t>::max();
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    // statm's first field is the total size in pages; multiplying it by the page size gives bytes,
    // and the subtraction is floored at 0.
    const uint64_t used = pages * uint64_t(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

uint64_t AvailableMemory()
{
    return std::min(SystemAvailable(), AddressSpaceLeft());
}
