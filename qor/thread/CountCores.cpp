/*
 * Reads CPUID to estimate the core count: the vendor string picks which leaf is read, and an
 * unknown vendor or a missing leaf yields 1.
 */
#include "qor/thread/ThreadUtils.h"

#include <cpuid.h>
#include <cstring>

namespace qor::thread
{

namespace
{
bool vendorIs(unsigned ebx, unsigned ecx, unsigned edx, const char* vendor)
{
    // Twelve vendor bytes in ebx, edx, ecx order; the thirteenth stays zero and ends the string
    // for strcmp.
    char text[13] = {};
    std::memcpy(text, &ebx, 4);
    std::memcpy(text + 4, &edx, 4);
    std::memcpy(text + 8, &ecx, 4);
    return std::strcmp(text, vendor) == 0;
}
} // namespace

int countCores()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned maxLeaf = unsigned(__get_cpuid_max(0, nullptr));
    if (maxLeaf == 0)
        return 1;
    __cpuid(0, eax, ebx, ecx, edx);
    if (vendorIs(ebx, ecx, edx, "AuthenticAMD"))
    {
        if (unsigned(__get_cpuid_max(0x80000000, nullptr)) >= 0x80000008u)
        {
            __cpuid(0x80000008, eax, ebx, ecx, edx);
            // The low byte of ecx plus one: a low byte of 7 returns 8.
            return int(ecx & 0xFF) + 1;
        }
        if (maxLeaf < 1)
            return 1;
        __cpuid(1, eax, ebx, ecx, edx);
        return (edx & (1u << 28)) ? 2 : 1;
    }
    if (vendorIs(ebx, ecx, edx, "GenuineIntel"))
    {
        if (maxLeaf < 4)
            return 1;
        __cpuid_count(4, 0, eax, ebx, ecx, edx);
        return int(eax >> 26) + 1;
    }
    return 1;
}

} // namespace qor::thread
