/*
 * Shrinks a large white-on-black text rendering into an alpha coverage map. It first finds the
 * bounding box of pixels whose red is not 0. It then moves the box's start up and left so the ink
 * sits centred on the fx × fy block grid. Finally it averages the red of each block into one byte.
 */
#include "widgets/draw/TextCoverage.h"

#include <algorithm>

namespace
{

// Centres the ink on the grid of blocks, never starting left of or above the rendering.
int AlignedStart(int first, int last, int factor)
{
    // For first 5, last 14 and factor 4, the span is 10 and 10 mod 4 = 2, so the start moves back
    // 1 to 4. A result below 1 is taken as 0, so it never goes negative.
    const int start = first - ((last - first + 1) % factor) / 2;
    return start < 1 ? 0 : start;
}

} // namespace

TextCoverage ScaleDownInk(const RgbPixels& rendering, int fx, int fy)
{
    fx = std::max(fx, 1);
    fy = std::max(fy, 1);
    // The minimums start at the size and the maximums at −1, so the first ink pixel sets all four.
    // A maxX still below 0 means there was no ink.
    int minX = rendering.width, maxX = -1, minY = rendering.height, maxY = -1;
    for (int y = 0; y < rendering.height; ++y)
        for (int x = 0; x < rendering.width; ++x)
            if (rendering.At(x, y)[0] != 0)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    TextCoverage coverage;
    // With no ink, the default 1 × 1 coverage of alpha 0 is returned.
    if (maxX < 0)
        return coverage;
    minX = AlignedStart(minX, maxX, fx);
    minY = AlignedStart(minY, maxY, fy);
    // Block count is ceil((maxX − minX + 1) / fx), at least 1. For minX 4, maxX 14 and fx 4, (14 +
    // 4 − 4) / 4 = 3 blocks cover x 4..15.
    coverage.width = std::max((maxX + fx - minX) / fx, 1);
    coverage.height = std::max((maxY + fy - minY) / fy, 1);
    coverage.alpha.assign(static_cast<size_t>(coverage.width) * coverage.height, 0);
    std::vector<int> sums(coverage.width);
    for (int row = 0; row < coverage.height; ++row)
    {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < fy; ++k)
        {
            const int y = minY + row * fy + k;
            // Rows past maxY are not summed, and columns past maxX are skipped below. Blocks at
            // the bottom and right edges are still divided by the full fx × fy, so they come out
            // fainter.
            if (y > maxY)
                break;
            for (int x = minX; x <= maxX; ++x)
                sums[(x - minX) / fx] += rendering.At(x, y)[0];
        }
        for (int column = 0; column < coverage.width; ++column)
            coverage.alpha[static_cast<size_t>(row) * coverage.width + column] =
                static_cast<uint8_t>(sums[column] / fx / fy);
    }
    return coverage;
}
