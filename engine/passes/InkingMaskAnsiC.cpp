/*
 * Computes the inking mask pixel by pixel in plain floats: each active point is weighted by the
 * inverse cube of its feature distance, and plane 2 of the mask gets the weighted mean of the
 * points' ink factors.
 */
#include <cmath>

#include "engine/passes/InkingMask.h"
#include "engine/prep/LockedPlanes.h"

bool InkingMaskAnsiC(const InkingMaskInput<nvImplementationANSIC>& input)
{
    const qorRect& r0 = input.r0;
    LockedPlanes<const float> prep(input.prep, r0, qorLockRead);
    LockedPlanes<float> mask(input.mask, r0, qorLockReadWrite);
    if (!prep.Valid() || !mask.Valid())
        return true;
    for (int32_t j = r0.y; j < r0.y + r0.height; ++j)
    {
        if (input.host->checkabort(input.host))
            return false;
        const float* p0 = prep.Planes().At(0, r0.x, j);
        const float* p1 = prep.Planes().At(1, r0.x, j);
        const float* p2 = prep.Planes().At(2, r0.x, j);
        float* out = mask.Planes().At(2, r0.x, j);
        for (int32_t n = 0; n < r0.width; ++n)
        {
            const int32_t i = r0.x + n;
            // Starting above zero keeps the division finite: with no active points the pixel gets
            // 0 / 0.000001 = 0.
            float sum = kInkingBackground;
            float ink = 0;
            for (int32_t a = 0; a < input.activeCount; ++a)
            {
                const KernelHandle<nvImplementationANSIC>& h = input.handles[input.activePoints[a]];
                const float dx = static_cast<float>(i) - h.x.Value();
                const float dy = static_cast<float>(j) - h.y.Value();
                const float d = h.distanceScale.Value() * std::sqrt(dx * dx + dy * dy) +
                                h.lightnessScale.Value() * std::fabs(p0[n] - h.c0.Value()) +
                                h.chromaScale.Value() * std::fabs(p1[n] - h.c1.Value()) +
                                h.chromaScale.Value() * std::fabs(p2[n] - h.c2.Value()) + h.bias.Value();
                // Example: an inked point at d = 1 and an uninked one at d = 2 give w = 1 and
                // 0.125, so the share is 255 × 1 / 1.125001 ≈ 226.7.
                const float w = 1.0f / (d * d * d);
                sum += w;
                ink += input.inkFactors[a] * w;
            }
            out[n] = ink / sum;
        }
    }
    return true;
}
