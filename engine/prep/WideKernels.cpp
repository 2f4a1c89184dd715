/*
 * Checks once for AVX2 support, then returns the cached answer.
 */
#include "engine/prep/WideKernels.h"

bool WideKernelsAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
