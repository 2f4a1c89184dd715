#pragma once

#include <cstdint>

// The process-wide choice of pixel kernels: portable, SSE or SSE2. AltiVec can only be forced by the
// environment here and its users run the portable kernels for it.
enum qorKernelSet : int32_t
{
    qorKernelSetUndecided = 0,
    qorKernelSetPortable = 1,
    qorKernelSetSse = 2,
    qorKernelSetSse2 = 3,
    qorKernelSetAltivec = 4,
};

// Processor feature bits.
enum qorCpuFeature : int32_t
{
    qorCpuMmx = 1,
    qorCpuSse = 2,
    qorCpuSse2 = 4,
    qorCpu3dNow = 8,
    qorCpuAltivec = 0x100,
};

// Decided on the first call from "BREVANT_IMPLSEL" ("ANSIC", "SSE", "SSE2", "ALTIVEC", matched
// whole and case-sensitively), else from the processor; cached for the life of the process.
int32_t GetKernelImplementation();

// Replaces the cached decision, so that tests and benchmarks can run a chosen set in one process;
// qorKernelSetUndecided makes the next GetKernelImplementation decide afresh.
void SetKernelImplementation(int32_t kernelSet);

// The decision itself: a recognised override wins, otherwise the feature bits decide. override may
// be null.
int32_t DecideKernelImplementation(const char* override, int32_t cpuFeatures);

int32_t GetCpuFeatureFlags();
bool IsCpuidAvailable();
