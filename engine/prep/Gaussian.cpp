#include "engine/prep/Gaussian.h"

#include "engine/prep/GaussianRows.h"
#include "engine/prep/LockedPlanes.h"

namespace
{
template <typename Sample>
void Gaussian(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
              int32_t radius, const GaussianRowOps& ops)
{
    if (area->width <= 0 || area->height <= 0 || BytesPerSample(source) != int32_t(sizeof(Sample)) ||
        BytesPerSample(destination) != int32_t(sizeof(Sample)))
    {
        return;
    }
    // The area's tile of the source is read around it, its edges repeating beyond.
    LockedPlanes<const Sample> in(source, *area, qorLockRead);
    LockedPlanes<Sample> out(destination, *area, qorLockWrite);
    if (!in.Valid() || !out.Valid())
    {
        return;
    }
    BlurPlane(in.Planes(), out.Planes(), source->width, source->height,
              {area->x, area->y, area->width, area->height}, MakeGaussianKernel(sigma, radius), ops);
}
} // namespace

void GaussianFloatAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                        int32_t radius)
{
    Gaussian<float>(source, destination, area, sigma, radius, kGaussianRowsAnsiC);
}

void GaussianFloatSSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                      int32_t radius)
{
    Gaussian<float>(source, destination, area, sigma, radius, kGaussianRowsSSE);
}

void GaussianFloatSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                       int32_t radius)
{
    Gaussian<float>(source, destination, area, sigma, radius, kGaussianRowsSSE2);
}

void Gaussian16AnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                     int32_t radius)
{
    Gaussian<uint16_t>(source, destination, area, sigma, radius, kGaussianRowsAnsiC);
}

void Gaussian16SSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                   int32_t radius)
{
    Gaussian<uint16_t>(source, destination, area, sigma, radius, kGaussianRowsSSE);
}

void Gaussian16SSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                    int32_t radius)
{
    Gaussian<uint16_t>(source, destination, area, sigma, radius, kGaussianRowsSSE2);
}
