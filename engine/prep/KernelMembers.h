#pragma once

#include <cstdint>

#include "image/KernelSet.h"

// The six members of a preparation pass, one per kernel set and source depth.
template <typename Kernels> struct KernelMembers
{
    Kernels portable8;
    Kernels portable16;
    Kernels sse8;
    Kernels sse16;
    Kernels sse2_8;
    Kernels sse2_16;

    // kernelSet: a code of GetKernelImplementation (AltiVec runs the portable set); sourceBytes: 1 or 2.
    const Kernels& For(int32_t kernelSet, int32_t sourceBytes) const
    {
        const bool wide = sourceBytes == 2;
        switch (kernelSet)
        {
        case qorKernelSetSse:
            return wide ? sse16 : sse8;
        case qorKernelSetSse2:
            return wide ? sse2_16 : sse2_8;
        default:
            return wide ? portable16 : portable8;
        }
    }
};
