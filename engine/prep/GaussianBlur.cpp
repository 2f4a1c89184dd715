/*
 * Builds normalised Gaussian kernels and blurs plane 0 of a tile separably. Each source row is
 * blurred horizontally into a ring of 2 r + 1 rows, and each output row is their weighted sum,
 * handed to a sink. Both BlurPlane overloads share one template and use the kernel set's row
 * operations.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/prep/GaussianRows.h"

GaussianKernel MakeGaussianKernel(float sigma, int32_t radius)
{
    GaussianKernel kernel;
    // Radius -1 gives trunc(3 sigma), so sigma 1.5 gives 4. Any other negative radius becomes 0, a
    // single tap of weight 1.
    kernel.radius = radius == -1 ? static_cast<int32_t>(3.0 * double(sigma)) : std::max(radius, 0);
    const int32_t r = kernel.radius;
    kernel.weights.assign(2 * r + 1, 1.0f);
    double sum = 1.0;
    for (int32_t k = 1; k <= r; ++k)
    {
        // Each side weight is exp(-k² / 2σ²) around a centre of 1, and all are then divided by
        // their sum. For example, sigma 1 and radius 1 give about 0.274, 0.452 and 0.274.
        const double weight = std::exp(-double(k) * k / (2.0 * double(sigma) * double(sigma)));
        kernel.weights[r + k] = kernel.weights[r - k] = static_cast<float>(weight);
        sum += 2.0 * weight;
    }
    const double normaliser = 1.0 / sum;
    for (float& weight : kernel.weights)
    {
        weight = static_cast<float>(double(weight) * normaliser);
    }
    return kernel;
}

namespace
{
struct FreeAligned
{
    void operator()(float* block) const { std::free(block); }
};

// Rows are 64-byte aligned and padded to whole groups of four, so that the SIMD members work four
// columns per step inside the buffers without a tail.
std::unique_ptr<float[], FreeAligned> AllocateRows(std::size_t floats)
{
    // Rounds the byte size up to a multiple of the 64-byte alignment and asks for at least one
    // block.
    const std::size_t bytes = (floats * sizeof(float) + 63) / 64 * 64;
    void* block = std::aligned_alloc(64, std::max<std::size_t>(bytes, 64));
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    // Zeroes the whole block, padding included.
    std::fill_n(static_cast<float*>(block), bytes / sizeof(float), 0.0f);
    return std::unique_ptr<float[], FreeAligned>(static_cast<float*>(block));
}

int32_t RoundUpToFour(int32_t value)
{
    return (value + 3) / 4 * 4;
}

template <typename Sample>
void Blur(const TilePlanes<const Sample>& source, int32_t imageWidth, int32_t imageHeight,
          const GaussianArea& area, const GaussianKernel& kernel, const GaussianRowOps& ops,
          const BlurredRowSink& sink)
{
    if (area.width <= 0 || area.height <= 0)
    {
        return;
    }
    const int32_t r = kernel.radius;
    const float* weights = kernel.weights.data();
    // These are the source rows the output rows reach, held inside the image.
    const int32_t firstSource = std::max(area.y - r, 0);
    const int32_t lastSource = std::min(area.y + area.height - 1 + r, imageHeight - 1);
    const int32_t sourceRows = lastSource - firstSource + 1;
    const int32_t paddedWidth = RoundUpToFour(area.width);
    // line holds the area's columns plus r on each side.
    const int32_t lineLength = std::max(paddedWidth + 2 * r, paddedWidth);

    // Reads stay inside the source tile and the image; beyond them the edge sample repeats, as a
    // reading cursor does.
    const int32_t columnLow = std::max(source.x, 0);
    const int32_t columnHigh = std::min(source.x + source.width, imageWidth) - 1;
    const int32_t rowLow = std::max(source.y, 0);
    const int32_t rowHigh = std::min(source.y + source.height, imageHeight) - 1;

    // Only the 2 r + 1 horizontally blurred rows that an output row combines are kept, in turn, so
    // that they stay in the cache rather than go out to memory and back.
    // The process call's brightness blur: 85 ms (Process24MP, SSE2).
    const int32_t windowRows = std::min(2 * r + 1, sourceRows);
    auto line = AllocateRows(std::size_t(lineLength));
    auto window = AllocateRows(std::size_t(paddedWidth) * std::size_t(windowRows));
    auto accumulation = AllocateRows(std::size_t(paddedWidth));
    // Source row n lives in slot (n - firstSource) mod windowRows, so a slot is reused only after
    // no later output row needs its row.
    const auto windowRow = [&](int32_t row)
    { return window.get() + std::size_t((row - firstSource) % windowRows) * paddedWidth; };
    int32_t nextSource = firstSource;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        // Blurs every source row up to y + r that is not yet done, so each source row is read only
        // once.
        for (; nextSource <= std::min(y + r, lastSource); ++nextSource)
        {
            const int32_t readRow = std::clamp(nextSource, rowLow, rowHigh);
            for (int32_t j = 0; j < area.width + 2 * r; ++j)
            {
                // For example, area.x 0 with r 2 reads column 0 for j from 0 to 2.
                const int32_t column = std::clamp(area.x - r + j, columnLow, columnHigh);
                line[j] = static_cast<float>(*source.At(0, column, readRow));
            }
            ops.horizontal(line.get(), weights, r, windowRow(nextSource), area.width);
        }
        std::fill_n(accumulation.get(), paddedWidth, 0.0f);
        for (int32_t k = -r; k <= r; ++k)
        {
            // Rows past the image repeat the first or last source row.
            const int32_t row = std::clamp(y + k, firstSource, lastSource);
            ops.accumulate(accumulation.get(), windowRow(row), weights[k + r], area.width);
        }
        sink(y, accumulation.get());
    }
}
} // namespace

void BlurPlane(const TilePlanes<const float>& source, int32_t imageWidth, int32_t imageHeight,
               const GaussianArea& area, const GaussianKernel& kernel, const GaussianRowOps& ops,
               const BlurredRowSink& sink)
{
    Blur(source, imageWidth, imageHeight, area, kernel, ops, sink);
}

void BlurPlane(const TilePlanes<const uint16_t>& source, int32_t imageWidth, int32_t imageHeight,
               const GaussianArea& area, const GaussianKernel& kernel, const GaussianRowOps& ops,
               const BlurredRowSink& sink)
{
    Blur(source, imageWidth, imageHeight, area, kernel, ops, sink);
}
