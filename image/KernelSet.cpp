/*
 * Decides once per process which pixel kernel set to use and caches the choice.
 * DecideKernelImplementation lets a recognised environment override win; otherwise it prefers
 * SSE2, then SSE, then AltiVec, then the portable kernels. GetCpuFeatureFlags reads those bits
 * from CPUID on x86 and reports none elsewhere, so other processors fall back to portable.
 */
#include "image/KernelSet.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{

// Concurrent first calls decide the same value, so a relaxed store is enough.
std::atomic<int32_t> cachedKernelSet{qorKernelSetUndecided};

int32_t KernelSetFromName(const char* name)
{
    struct Choice
    {
        const char* name;
        int32_t kernelSet;
    };
    static const Choice choices[] = {
        {"ANSIC", qorKernelSetPortable},
        {"SSE", qorKernelSetSse},
        {"SSE2", qorKernelSetSse2},
        {"ALTIVEC", qorKernelSetAltivec},
    };
    for (const Choice& choice : choices)
        if (std::strcmp(name, choice.name) == 0)
            return choice.kernelSet;
    return qorKernelSetUndecided;
}

} // namespace

int32_t DecideKernelImplementation(const char* override, int32_t cpuFeatures)
{
    // An unrecognised name, such as lowercase "sse", is ignored, and the feature bits decide.
    if (override)
    {
        const int32_t forced = KernelSetFromName(override);
        if (forced != qorKernelSetUndecided)
            return forced;
    }
    // AltiVec is reached only through flags a caller passes in, since GetCpuFeatureFlags here
    // never reports it.
    if (cpuFeatures & qorCpuSse2)
        return qorKernelSetSse2;
    if (cpuFeatures & qorCpuSse)
        return qorKernelSetSse;
    if (cpuFeatures & qorCpuAltivec)
        return qorKernelSetAltivec;
    return qorKernelSetPortable;
}

int32_t GetKernelImplementation()
{
    int32_t kernelSet = cachedKernelSet.load(std::memory_order_relaxed);
    if (kernelSet == qorKernelSetUndecided)
    {
        kernelSet = DecideKernelImplementation(std::getenv("BREVANT_IMPLSEL"), GetCpuFeatureFlags());
        cachedKernelSet.store(kernelSet, std::memory_order_relaxed);
    }
    return kernelSet;
}

void SetKernelImplementation(int32_t kernelSet)
{
    cachedKernelSet.store(kernelSet, std::memory_order_relaxed);
}

bool IsCpuidAvailable()
{
#if defined(__x86_64__) || defined(__i386__)
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

int32_t GetCpuFeatureFlags()
{
    int32_t flags = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Without CPUID, or without leaf 1, no feature is reported, which selects the portable
    // kernels.
    if (!IsCpuidAvailable() || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    // Leaf 1 EDX bits 23, 25 and 26 are MMX, SSE and SSE2.
    if (edx & (1u << 23))
        flags |= qorCpuMmx;
    if (edx & (1u << 25))
        flags |= qorCpuSse;
    if (edx & (1u << 26))
        flags |= qorCpuSse2;
    // The compilers disagree on the signedness of the result.
    if (static_cast<unsigned>(__get_cpuid_max(0x80000000u, nullptr)) >= 0x80000000u &&
        __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (edx & (1u << 31)))
        flags |= qorCpu3dNow;
#endif
    return flags;
}
