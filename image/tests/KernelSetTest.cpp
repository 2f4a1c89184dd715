/*
 * Checks the choice of kernel set from an override string and CPU feature flags, the caching of
 * that choice from the BREVANT_IMPLSEL environment variable, and the feature flags of the
 * processor running the test.
 */
#include "image/KernelSet.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

TEST(KernelSet, OverrideWinsOnlyWhenSpelledExactly)
{
    struct Case
    {
        const char* override;
        int32_t features;
        int32_t expected;
    };
    const Case cases[] = {
        {"SSE2", qorCpuMmx, qorKernelSetSse2}, // not checked against the processor
        {"SSE", qorCpuSse | qorCpuSse2, qorKernelSetSse},
        {"ANSIC", qorCpuSse | qorCpuSse2, qorKernelSetPortable},
        {"ALTIVEC", qorCpuSse2, qorKernelSetAltivec},
        {"sse", qorCpuSse, qorKernelSetSse},
        {"sse2", 0, qorKernelSetPortable},
        {"SSE2 ", qorCpuSse, qorKernelSetSse},
        {"", qorCpuSse | qorCpuSse2, qorKernelSetSse2},
        {nullptr, qorCpuMmx | qorCpuSse | qorCpuSse2, qorKernelSetSse2},
        {nullptr, qorCpuMmx | qorCpuSse, qorKernelSetSse},
        {nullptr, qorCpuMmx, qorKernelSetPortable},
        {nullptr, qorCpuAltivec, qorKernelSetAltivec},
        {nullptr, 0, qorKernelSetPortable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideKernelImplementation(c.override, c.features), c.expected)
            << (c.override ? c.override : "(unset)") << " " << c.features;
}

TEST(KernelSet, EnvironmentIsReadUntilTheDecisionIsCached)
{
    // Undecided clears the cached choice, so the next Get reads the environment again.
    SetKernelImplementation(qorKernelSetUndecided);
    setenv("BREVANT_IMPLSEL", "ALTIVEC", 1);
    EXPECT_EQ(GetKernelImplementation(), qorKernelSetAltivec);
    setenv("BREVANT_IMPLSEL", "SSE", 1);
    // The first decision is cached, so the changed variable is not seen.
    EXPECT_EQ(GetKernelImplementation(), qorKernelSetAltivec);

    SetKernelImplementation(qorKernelSetUndecided);
    setenv("BREVANT_IMPLSEL", "bogus", 1);
    // An unknown value falls back to the decision from the features alone.
    EXPECT_EQ(GetKernelImplementation(), DecideKernelImplementation(nullptr, GetCpuFeatureFlags()));
    unsetenv("BREVANT_IMPLSEL");

    SetKernelImplementation(qorKernelSetSse);
    EXPECT_EQ(GetKernelImplementation(), qorKernelSetSse);
    // The test restores the undecided state so later tests start without a cached choice.
    SetKernelImplementation(qorKernelSetUndecided);
}

TEST(KernelSet, ThisProcessorReportsSse2)
{
    // Every x86-64 processor has SSE and SSE2.
    ASSERT_TRUE(IsCpuidAvailable());
    const int32_t features = GetCpuFeatureFlags();
    EXPECT_TRUE(features & qorCpuSse);
    EXPECT_TRUE(features & qorCpuSse2);
    // The AltiVec flag must be clear on this processor.
    EXPECT_EQ(features & qorCpuAltivec, 0);
}

} // namespace
