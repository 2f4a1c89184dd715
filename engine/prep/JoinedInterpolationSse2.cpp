#include <algorithm>
#include <emmintrin.h>
#include <limits>
#include <vector>

#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/JoinedInterpolationBand.h"

namespace
{
// A column's five weights, then three zeros: one load gives a row of cells' weights.
struct alignas(16) ColumnWeights
{
    int16_t lanes[8] = {};
};

// The SSE2 reader: the same integer sums as JoinedSample, a row of five cells at a time. Each band
// first copies the means of the cells it reads with the levels outermost, so that a row of cells
// at one level lies in consecutive samples and one load reads it; the column weights are found
// once per column of the band rather than once per pixel.
// 10 ms per 1024 x 1024 area on one thread, portable 28 ms (engine_prep_bench JoinedInterpolation).
class Sse2Reader
{
public:
    Sse2Reader(const JoinedGridView& grid, const qorRect& area, int32_t factor, int32_t firstRow,
               int32_t lastRow)
        : grid_(grid), x_(area.x), width_(area.width), factor_(factor)
    {
        columnCells_.resize(std::size_t(width_));
        columnWeights_.resize(std::size_t(width_));
        int32_t firstColumn = std::numeric_limits<int32_t>::max();
        int32_t lastColumn = 0;
        for (int32_t i = 0; i < width_; ++i)
        {
            const int32_t gx = HeldInside(factor * (x_ + i), grid.imageWidth);
            const int32_t cell = grid.columnCells[gx];
            ColumnWeights& weights = columnWeights_[i];
            for (int32_t k = 0; k < 5; ++k)
            {
                const int32_t dx = gx - grid.columnCentres[cell + k];
                weights.lanes[k] = int16_t(grid.weights[dx < 0 ? -dx : dx]);
            }
            columnCells_[i] = cell;
            firstColumn = std::min(firstColumn, cell);
            lastColumn = std::max(lastColumn, cell + 4);
        }
        int32_t firstCellRow = std::numeric_limits<int32_t>::max();
        int32_t lastCellRow = 0;
        for (int32_t y = firstRow; y <= lastRow; ++y)
        {
            const int32_t cellRow = JoinedRowOf(grid, factor * y).cellRow;
            firstCellRow = std::min(firstCellRow, cellRow);
            lastCellRow = std::max(lastCellRow, cellRow + 4);
        }
        // Three samples of padding behind each row of cells: a load reads eight, five of them used.
        firstColumn_ = firstColumn;
        firstCellRow_ = firstCellRow;
        stride_ = lastColumn - firstColumn + 1 + 3;
        levelStride_ = std::size_t(lastCellRow - firstCellRow + 1) * std::size_t(stride_);
        means_.assign(256 * levelStride_, 0);
        const std::size_t gridStride = std::size_t(grid.columns) + 4;
        for (int32_t row = firstCellRow; row <= lastCellRow; ++row)
        {
            for (int32_t column = firstColumn; column <= lastColumn; ++column)
            {
                const uint16_t* levels =
                    grid.means + (std::size_t(row) * gridStride + std::size_t(column)) * 256;
                int16_t* target = means_.data() + std::size_t(row - firstCellRow) * std::size_t(stride_) +
                                  std::size_t(column - firstColumn);
                for (int32_t level = 0; level < 256; ++level)
                {
                    target[std::size_t(level) * levelStride_] = int16_t(levels[level]);
                }
            }
        }
    }

    template <typename Sample> void Row(const Sample* const (&source)[3], uint16_t* out, int32_t y) const
    {
        const JoinedGridRow row = JoinedRowOf(grid_, factor_ * y);
        __m128i rowWeights[5];
        for (int32_t j = 0; j < 5; ++j)
        {
            rowWeights[j] = _mm_set1_epi16(int16_t(row.weights[j]));
        }
        const int16_t* rowMeans =
            means_.data() + std::size_t(row.cellRow - firstCellRow_) * std::size_t(stride_) - firstColumn_;
        const __m128i ones = _mm_set1_epi16(1);
        for (int32_t i = 0; i < width_; ++i)
        {
            const int32_t luma = GridLuma(source[0][i], source[1][i], source[2][i]);
            const int16_t* means = rowMeans + std::size_t(luma) * levelStride_ + columnCells_[i];
            const __m128i columnWeights =
                _mm_load_si128(reinterpret_cast<const __m128i*>(columnWeights_[i].lanes));
            __m128i values = _mm_setzero_si128();
            __m128i weights = _mm_setzero_si128();
            for (int32_t j = 0; j < 5; ++j)
            {
                // (column weight x row weight) >> 11, from the product's two halves: it stays
                // below 2048, as both weights do.
                const __m128i low = _mm_mullo_epi16(columnWeights, rowWeights[j]);
                const __m128i high = _mm_mulhi_epu16(columnWeights, rowWeights[j]);
                const __m128i weight = _mm_or_si128(_mm_srli_epi16(low, 11), _mm_slli_epi16(high, 5));
                const __m128i cellMeans =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(means + j * stride_));
                values = _mm_add_epi32(values, _mm_madd_epi16(weight, cellMeans));
                weights = _mm_add_epi16(weights, weight);
            }
            const int32_t sumValues = HorizontalSum(values);
            const int32_t sumWeights = HorizontalSum(_mm_madd_epi16(weights, ones));
            out[i] = static_cast<uint16_t>((sumValues / sumWeights) << 5);
        }
    }

private:
    static int32_t HorizontalSum(__m128i lanes)
    {
        lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
        lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtsi128_si32(lanes);
    }

    const JoinedGridView& grid_;
    int32_t x_;
    int32_t width_;
    int32_t factor_;
    std::vector<int32_t> columnCells_;
    std::vector<ColumnWeights> columnWeights_;
    std::vector<int16_t> means_; // [level][cell row][cell column], rows padded
    std::size_t levelStride_ = 0;
    int32_t stride_ = 0;
    int32_t firstColumn_ = 0;
    int32_t firstCellRow_ = 0;
};
} // namespace

int32_t JoinedInterpolation8SSE2(LSC_joined_interpolation_param block)
{
    return InterpolateBand<uint8_t, Sse2Reader>(block);
}

int32_t JoinedInterpolation16SSE2(LSC_joined_interpolation_param block)
{
    return InterpolateBand<uint16_t, Sse2Reader>(block);
}
