/*
 * Blurs one plane of an area. The source tile is locked for reading, BlurPlane produces each
 * blurred row as floats, and a row writer puts it into the destination between its Begin and End.
 * For 16-bit images the row first goes through the kernel set's own conversion. Each entry point
 * fixes the sample type, the writer and the row operations of one kernel set.
 */
#include "engine/prep/Gaussian.h"

#include <vector>

#include "engine/prep/GaussianRows.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/RowWriters.h"

namespace
{
// Float rows go to the writer as they are, 16-bit rows after the kernel set's rounding.
template <typename Writer>
void PutBlurredRow(Writer& writer, int32_t x, int32_t y, const float* values, int32_t width,
                   const GaussianRowOps&, std::vector<float>&)
{
    // Float path: the conversion operations and the buffer go unused.
    PutPlaneRow(writer, x, y, values, width);
}

// This overload is chosen when Sample is uint16_t, because the rounded buffer is then a vector of
// uint16_t.
template <typename Writer>
void PutBlurredRow(Writer& writer, int32_t x, int32_t y, const float* values, int32_t width,
                   const GaussianRowOps& ops, std::vector<uint16_t>& samples)
{
    // Converts the whole row into the reused buffer before it is put.
    ops.toSamples16(values, samples.data(), width);
    PutPlaneRow(writer, x, y, samples.data(), width);
}

template <typename Sample, typename Writer>
void Gaussian(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
              int32_t radius, const GaussianRowOps& ops)
{
    // An empty area, or an image whose sample size is not Sample's, returns with the destination
    // untouched.
    if (area->width <= 0 || area->height <= 0 || BytesPerSample(source) != int32_t(sizeof(Sample)) ||
        BytesPerSample(destination) != int32_t(sizeof(Sample)))
    {
        return;
    }
    // The area's tile of the source is read around it, its edges repeating beyond.
    LockedPlanes<const Sample> in(source, *area, qorLockRead);
    // If the tile cannot be locked, nothing is written.
    if (!in.Valid())
    {
        return;
    }
    // One row of samples, reused for every row; only the 16-bit path fills it.
    std::vector<Sample> rounded(std::size_t(area->width));
    Writer writer;
    writer.Begin(destination, area);
    // The sink receives each output row y with area->width values.
    BlurPlane(in.Planes(), source->width, source->height, {area->x, area->y, area->width, area->height},
              MakeGaussianKernel(sigma, radius), ops,
              [&](int32_t y, const float* values)
              { PutBlurredRow(writer, area->x, y, values, area->width, ops, rounded); });
    writer.End();
}
} // namespace

void GaussianFloatAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                        int32_t radius)
{
    Gaussian<float, PixelWriter1x32Ansi>(source, destination, area, sigma, radius, kGaussianRowsAnsiC);
}

void GaussianFloatSSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                      int32_t radius)
{
    Gaussian<float, PixelWriter1x32Sse>(source, destination, area, sigma, radius, kGaussianRowsSSE);
}

void GaussianFloatSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                       int32_t radius)
{
    Gaussian<float, PixelWriter1x32Sse2>(source, destination, area, sigma, radius, kGaussianRowsSSE2);
}

void Gaussian16AnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                     int32_t radius)
{
    Gaussian<uint16_t, PixelWriter1x16Ansi>(source, destination, area, sigma, radius, kGaussianRowsAnsiC);
}

void Gaussian16SSE(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                   int32_t radius)
{
    Gaussian<uint16_t, PixelWriter1x16Sse>(source, destination, area, sigma, radius, kGaussianRowsSSE);
}

void Gaussian16SSE2(const _qorImage* source, _qorImage* destination, const qorRect* area, float sigma,
                    int32_t radius)
{
    Gaussian<uint16_t, PixelWriter1x16Sse2>(source, destination, area, sigma, radius, kGaussianRowsSSE2);
}
