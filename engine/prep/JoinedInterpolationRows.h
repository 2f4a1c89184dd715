#pragma once

#include <cstddef>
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

// The grid's row of cells around a row of pixels and their weights: the same for every pixel of
// the row, so found once per row rather than once per pixel.
struct JoinedGridRow
{
    int32_t gy;      // the row in the grid's image, held inside it
    int32_t cellRow; // the first of the five rows of cells
    int32_t weights[5];
};

inline int32_t HeldInside(int32_t position, int32_t length)
{
    return position < 0 ? 0 : position >= length ? length - 1 : position;
}

inline JoinedGridRow JoinedRowOf(const JoinedGridView& grid, int32_t gy)
{
    JoinedGridRow row;
    row.gy = HeldInside(gy, grid.imageHeight);
    row.cellRow = grid.rowCells[row.gy];
    for (int32_t k = 0; k < 5; ++k)
    {
        const int32_t dy = row.gy - grid.rowCentres[row.cellRow + k];
        row.weights[k] = grid.weights[dy < 0 ? -dy : dy];
    }
    return row;
}

// One read-back sample: a multiple of 32 from 0 to 65,504. (gx, row.gy) is the pixel's position in
// the image the grid was built from; a position beyond that image reads the cells of its nearest
// edge rather than memory past the cell tables.
inline uint16_t JoinedSample(const JoinedGridView& grid, int32_t gx, const JoinedGridRow& row, int32_t luma)
{
    gx = HeldInside(gx, grid.imageWidth);
    const int32_t cellColumn = grid.columnCells[gx];
    const int32_t stride = grid.columns + 4;
    int32_t columnWeights[5];
    for (int32_t k = 0; k < 5; ++k)
    {
        const int32_t dx = gx - grid.columnCentres[cellColumn + k];
        columnWeights[k] = grid.weights[dx < 0 ? -dx : dx];
    }
    int32_t sumWeights = 0;
    int32_t sumValues = 0;
    for (int32_t j = 0; j < 5; ++j)
    {
        const uint16_t* means =
            grid.means + (std::size_t(row.cellRow + j) * stride + cellColumn) * 256 + luma;
        for (int32_t i = 0; i < 5; ++i)
        {
            const int32_t weight = (columnWeights[i] * row.weights[j]) >> 11;
            sumWeights += weight;
            sumValues += weight * means[i * 256];
        }
    }
    return static_cast<uint16_t>((sumValues / sumWeights) << 5);
}

// A row of count pixels starting at column x of row y; factor maps them into the grid's image.
// The row's weights are found once per row.
// 29 to 31 ms per 1024 x 1024 area on one thread (engine_prep_bench JoinedInterpolation).
template <typename Sample>
void JoinedInterpolationRow(const Sample* const (&source)[3], uint16_t* out, int32_t count, int32_t x,
                            int32_t y, int32_t factor, const JoinedGridView& grid)
{
    const JoinedGridRow row = JoinedRowOf(grid, factor * y);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t luma = GridLuma(source[0][i], source[1][i], source[2][i]);
        out[i] = JoinedSample(grid, factor * (x + i), row, luma);
    }
}
