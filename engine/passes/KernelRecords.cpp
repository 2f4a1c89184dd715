/*
 * Turns each control point into a KernelHandle for the call: positions scaled by the call's scale,
 * weights and matrix entries moved from fixed point to floats, and every lane of each vector set
 * to the same value.
 */
#include "engine/passes/KernelRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
// A weight of 32768 becomes 1.0, and a matrix entry of 1024 (below) becomes 1.0.
constexpr double kFixedOne = 1.0 / 32768; // 2^-15
constexpr double kMatrixOne = 1.0 / 1024; // 2^-10

// NaN, infinite and negative falloffs fall back to the size-0 falloff.
float UsableFalloff(float falloff)
{
    return std::isfinite(falloff) && falloff >= 0 ? falloff : kSmallestSizeFalloff;
}

template <typename Vector> void Set(Vector& vector, double value)
{
    vector.Set(static_cast<float>(value));
}
} // namespace

template <typename Implementation>
void FillHandleArray(const rirOrreryHandle* points, int32_t count, const RIR_CALL_FILTER* call,
                     int32_t alignment, HandleArray<Implementation>& array)
{
    const int32_t records = std::max(count, 0);
    array.Allocate(static_cast<size_t>(records), static_cast<size_t>(alignment));
    const double scale = call->scale;
    // At least 1, so a 1 x 0 source, where (1 + 0) / 2 = 0, still gives a finite distance scale.
    const int32_t meanSide = std::max((call->src->width + call->src->height) / 2, 1);
    for (int32_t k = 0; k < records; ++k)
    {
        const rirOrreryHandle& point = points[k];
        KernelHandle<Implementation>& handle = array.aligned[k];
        Set(handle.x, point.x * scale);
        Set(handle.y, point.y * scale);
        Set(handle.c0, point.c0);
        Set(handle.c1, point.c1);
        Set(handle.c2, point.c2);
        // Example: falloff 65536 over a mean side of 1000 gives 65536 / 1000 / 32768 = 0.002 per
        // pixel.
        Set(handle.distanceScale, double(UsableFalloff(point.falloff)) / meanSide * kFixedOne);
        Set(handle.lightnessScale, point.lightnessWeight * kFixedOne);
        Set(handle.chromaScale, point.chromaWeight * kFixedOne);
        // A step count below 1 gives a bias of 1, keeping each feature distance at least 1 while
        // the other terms add nothing negative.
        Set(handle.bias, std::max(point.stepCount, 1));
        Set(handle.contrast, point.contrast);
        Set(handle.structure, static_cast<double>(static_cast<float>(point.structure)) * -20);
        Set(handle.shadow, point.shadow);
        Set(handle.brightness, point.brightness);
        for (int32_t i = 0; i < 9; ++i)
            Set(handle.matrix[i], point.matrix[i] * kMatrixOne);
    }
}

template void FillHandleArray<nvImplementationANSIC>(const rirOrreryHandle*, int32_t, const RIR_CALL_FILTER*,
                                                     int32_t, HandleArray<nvImplementationANSIC>&);
template void FillHandleArray<nvImplementationSSE>(const rirOrreryHandle*, int32_t, const RIR_CALL_FILTER*,
                                                   int32_t, HandleArray<nvImplementationSSE>&);
template void FillHandleArray<nvImplementationSSE2>(const rirOrreryHandle*, int32_t, const RIR_CALL_FILTER*,
                                                    int32_t, HandleArray<nvImplementationSSE2>&);
