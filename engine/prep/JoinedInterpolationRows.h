#pragma once

#include <cstdint>

// The bilateral grid read back at a pixel's own luma: the grid's means for that level in the 5 x 5
// cells around the pixel, weighted by the pixel's distance to each cell's centre. The same job
// serves every kernel set.

struct JoinedGridView
{
    const uint16_t* means;        // (columns + 4) x (rows + 4) cells of 256 levels
    const int32_t* columnCentres; // per padded column
    const int32_t* rowCentres;    // per padded row
    const uint16_t* weights;      // spatial weight by distance in pixels
    const int32_t* columnCells;   // per column of the grid's image
    const int32_t* rowCells;      // per row of the grid's image
    int32_t columns;
    int32_t imageWidth; // of the grid's image: the cell tables' lengths
    int32_t imageHeight;
};

// Luma on the grid's scale 0 .. 255: samples brought to 11 bits, weighted 612, 1202, 234 of 2048.
inline int32_t GridLuma(uint8_t r, uint8_t g, uint8_t b)
{
    return (612 * (8 * r) + 1202 * (8 * g) + 234 * (8 * b)) >> 14;
}

inline int32_t GridLuma(uint16_t r, uint16_t g, uint16_t b)
{
    return (612 * (r >> 5) + 1202 * (g >> 5) + 234 * (b >> 5)) >> 14;
}

// One read-back sample: a multiple of 32 from 0 to 65,504. (gx, gy) is the pixel's position in the
// image the grid was built from; a position beyond that image reads the cells of its nearest edge
// rather than memory past the cell tables.
inline uint16_t JoinedSample(const JoinedGridView& grid, int32_t gx, int32_t gy, int32_t luma)
{
    gx = gx < 0 ? 0 : gx >= grid.imageWidth ? grid.imageWidth - 1 : gx;
    gy = gy < 0 ? 0 : gy >= grid.imageHeight ? grid.imageHeight - 1 : gy;
    const int32_t cellColumn = grid.columnCells[gx];
    const int32_t cellRow = grid.rowCells[gy];
    const int32_t stride = grid.columns + 4;
    int32_t sumWeights = 0;
    int32_t sumValues = 0;
    for (int32_t j = cellRow; j <= cellRow + 4; ++j)
    {
        const int32_t dy = gy - grid.rowCentres[j];
        const int32_t rowWeight = grid.weights[dy < 0 ? -dy : dy];
        for (int32_t i = cellColumn; i <= cellColumn + 4; ++i)
        {
            const int32_t dx = gx - grid.columnCentres[i];
            const int32_t weight = (grid.weights[dx < 0 ? -dx : dx] * rowWeight) >> 11;
            sumWeights += weight;
            sumValues += weight * grid.means[(j * stride + i) * 256 + luma];
        }
    }
    return static_cast<uint16_t>((sumValues / sumWeights) << 5);
}

// A row of count pixels starting at column x of row y; factor maps them into the grid's image.
template <typename Sample>
void JoinedInterpolationRow(const Sample* const (&source)[3], uint16_t* out, int32_t count, int32_t x,
                            int32_t y, int32_t factor, const JoinedGridView& grid)
{
    const int32_t gy = factor * y;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t luma = GridLuma(source[0][i], source[1][i], source[2][i]);
        out[i] = JoinedSample(grid, factor * (x + i), gy, luma);
    }
}
