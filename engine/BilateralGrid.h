#pragma once

#include <cstdint>
#include <vector>

#include "image/ImageRecord.h"

// The cell layout of the grid over an image: cells of about (width + height) / 40 pixels, the
// remainder of each dimension split into margins that widen the first and the last cell.
struct BilateralGridGeometry
{
    int32_t valid = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t rightMargin = 0;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t bottomMargin = 0;
    int32_t columns = 0;
    int32_t rows = 0;

    static BilateralGridGeometry Init(int32_t width, int32_t height, int32_t cellSize);

    void CellOf(int32_t x, int32_t y, int32_t* column, int32_t* row) const;
    // Inclusive pixel bounds; padding cells (-2..-1, columns..columns + 1) continue the pattern.
    void CellBounds(int32_t column, int32_t row, int32_t* x0, int32_t* x1, int32_t* y0, int32_t* y1) const;
};

// Per image, for every cell and each of the 256 levels of 8-bit luma, the smoothed mean luma
// (0..2047) of the cell's pixels near that level. Fed from the host's preparation requests, in one
// or several pieces, then built; read by the joined interpolation. Two padding cells on every side
// repeat the edge cells.
class BilateralGrid
{
public:
    static constexpr int kLevels = 256;
    static constexpr int kPadding = 2;

    // Lays the grid out for an image and fills every bin with the prior.
    void Prepare(int32_t width, int32_t height);
    // Whether Accumulate can read the image: three planes of 8 or 16-bit samples.
    static bool CanRead(const _qorImage* image);
    // Adds the pixels of rect (the whole image when null); 16-bit samples count by their high
    // byte. False, counting nothing, for an image it cannot read. Nothing happens before Prepare;
    // the rectangle is clipped to the prepared size and to the image.
    bool Accumulate(const _qorImage* image, const qorRect* rect);
    // Smooths the counts into the means and fills padding, centres and weights. Needs Prepare.
    void Build();
    // Back to empty: every array released.
    void Reset();

    bool Built() const { return built_ != 0; }
    bool Prepared() const { return !counts_.empty(); }
    const BilateralGridGeometry& Geometry() const { return geometry_; }

    // Bin index of a padded cell (column and row from -2) at a luma level.
    int32_t BinIndex(int32_t column, int32_t row, int32_t level) const
    {
        return ((row + kPadding) * (geometry_.columns + 2 * kPadding) + column + kPadding) * kLevels + level;
    }

    const std::vector<int32_t>& Counts() const { return counts_; }
    const std::vector<uint16_t>& Means() const { return means_; }
    const std::vector<int32_t>& ColumnCentres() const { return columnCentres_; }
    const std::vector<int32_t>& RowCentres() const { return rowCentres_; }
    const std::vector<uint16_t>& Weights() const { return weights_; }
    uint16_t SpanX() const { return spanX_; }
    uint16_t SpanY() const { return spanY_; }
    const std::vector<int32_t>& ColumnCells() const { return columnCells_; }
    const std::vector<int32_t>& RowCells() const { return rowCells_; }

    // 8-bit luma of one pixel; the weights sum to 2048, so it lies in 0..255.
    static int32_t Luma(int32_t red, int32_t green, int32_t blue)
    {
        return (612 * 8 * red + 1202 * 8 * green + 234 * 8 * blue) >> 14;
    }

private:
    template <typename Cursor> void Count(const _qorImage* image, const qorRect& area);

    uint8_t built_ = 0;
    BilateralGridGeometry geometry_;
    std::vector<int32_t> counts_;
    std::vector<uint16_t> means_;
    std::vector<int32_t> columnCentres_;
    std::vector<int32_t> rowCentres_;
    std::vector<uint16_t> weights_;
    uint16_t spanX_ = 0;
    uint16_t spanY_ = 0;
    std::vector<int32_t> columnCells_;
    std::vector<int32_t> rowCells_;
};

// Smooths one cell's 256 counts into means on 0..2047 with two box filters of the given width.
void SmoothGridCell(const int32_t counts[256], uint16_t means[256], float x);
// Box filter of radius trunc(x * 256) with running sums: 1024 * window sum / window length.
void BoxFilterBins(float x, const int32_t values[256], int64_t results[256]);
void BoxFilterBins64(float x, const int64_t values[256], int64_t results[256]);
