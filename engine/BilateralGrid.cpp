/*
 * Builds per-image luma histograms over a grid of cells and turns them into smoothed per-cell
 * means. Prepare lays the cells out through BilateralGridGeometry::Init, seeds every bin with a
 * prior and caches the cell of each pixel column and row. Accumulate, called once or once per
 * piece, raises one bin per pixel, chosen by its cell and 8-bit luma. Build smooths each real cell
 * with SmoothGridCell, copies edge cells into the padding and fills the centre and weight tables.
 * Build frees the counts, so after it Accumulate and Build do nothing until the next Prepare.
 */
#include "engine/BilateralGrid.h"

#include <algorithm>
#include <cmath>

#include "image/PixelCursors.h"

namespace
{

// The count of cells along one dimension with the smallest remainder among the counts near
// length / cellSize; equal remainders go to the smaller count.
void SplitDimension(int32_t length, int32_t cellSize, int32_t* count, int32_t* remainder)
{
    // Candidates run from 95% to 105% of the ideal count, never below 1. For length 1000 and
    // cellSize 45 the ideal is 22.2, the candidates are 21..23 with remainders 13, 10 and 11, so
    // the count is 22 and the remainder 10.
    const long double ideal = static_cast<long double>(length) / cellSize;
    const int32_t low = std::max(static_cast<int32_t>(0.95f * ideal), 1);
    const int32_t high = std::max(static_cast<int32_t>(1.05f * ideal), 1);
    *count = low;
    *remainder = length % low;
    for (int32_t candidate = low + 1; candidate <= high; ++candidate)
    {
        if (length % candidate < *remainder)
        {
            *count = candidate;
            *remainder = length % candidate;
        }
    }
}

int32_t CellAlong(int32_t position, int32_t length, int32_t lowMargin, int32_t highMargin, int32_t cellSize,
                  int32_t cells)
{
    // Margin pixels join the edge cells. With left margin 5, cell width 45 and width 1000, x = 3
    // gives cell 0, x = 50 gives 1, and x = 996, in the right margin, gives 21.
    if (position < lowMargin)
    {
        return 0;
    }
    if (position < length - highMargin)
    {
        return (position - lowMargin) / cellSize;
    }
    return cells - 1;
}

// Cell 0 ends with the low margin and the last cell with the high one; padding cells step on by
// cellSize. With 22 columns of 45 and margins of 5, cell 0 is 0..49, cell 21 is 950..999, cell -1
// is -45..-1 and cell 22 is 1000..1044.
void BoundsAlong(int32_t cell, int32_t lowMargin, int32_t highMargin, int32_t cellSize, int32_t cells,
                 int32_t* first, int32_t* last)
{
    *first = cell * cellSize + (cell >= 1 ? lowMargin : 0) + (cell >= cells ? highMargin : 0);
    *last = (cell + 1) * cellSize - 1 + (cell >= 0 ? lowMargin : 0) + (cell >= cells - 1 ? highMargin : 0);
}

template <typename Value> void BoxFilter(float x, const Value values[256], int64_t results[256])
{
    const int32_t radius = static_cast<int32_t>(x * 256.0f);
    int64_t sum = 0;
    for (int32_t i = 0; i <= std::min(radius, 255); ++i)
    {
        sum += values[i];
    }
    // The window of bin i is [max(i - r, 0), min(i + r, 255)]; moving on drops the bin that leaves
    // at the low end and takes the one that enters at the high end.
    for (int32_t i = 0; i < 256; ++i)
    {
        const int32_t low = std::max(i - radius, 0);
        const int32_t high = std::min(i + radius, 255);
        results[i] = 1024 * sum / (high - low + 1);
        // This is i - r >= 0. The next window starts at i + 1 - r, so bin i - r leaves it only
        // once that bin exists.
        if (i + 1 - radius > 0)
        {
            sum -= values[i - radius];
        }
        if (i + 1 + radius <= 255)
        {
            sum += values[i + 1 + radius];
        }
    }
}

} // namespace

BilateralGridGeometry BilateralGridGeometry::Init(int32_t width, int32_t height, int32_t cellSize)
{
    BilateralGridGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    int32_t remainder = 0;
    SplitDimension(width, cellSize, &geometry.columns, &remainder);
    geometry.leftMargin = remainder / 2;
    geometry.rightMargin = remainder - geometry.leftMargin;
    // remainder is length mod count, so this divides exactly. 1000 x 800 with cell size 45 gives
    // 22 columns of 45 with margins 5 and 5, and 16 rows of 50 with no margins.
    geometry.cellWidth = (width - remainder) / geometry.columns;
    SplitDimension(height, cellSize, &geometry.rows, &remainder);
    geometry.topMargin = remainder / 2;
    geometry.bottomMargin = remainder - geometry.topMargin;
    geometry.cellHeight = (height - remainder) / geometry.rows;
    geometry.valid = 1;
    return geometry;
}

void BilateralGridGeometry::CellOf(int32_t x, int32_t y, int32_t* column, int32_t* row) const
{
    *column = CellAlong(x, width, leftMargin, rightMargin, cellWidth, columns);
    *row = CellAlong(y, height, topMargin, bottomMargin, cellHeight, rows);
}

void BilateralGridGeometry::CellBounds(int32_t column, int32_t row, int32_t* x0, int32_t* x1, int32_t* y0,
                                       int32_t* y1) const
{
    BoundsAlong(column, leftMargin, rightMargin, cellWidth, columns, x0, x1);
    BoundsAlong(row, topMargin, bottomMargin, cellHeight, rows, y0, y1);
}

void BoxFilterBins(float x, const int32_t values[256], int64_t results[256])
{
    BoxFilter(x, values, results);
}

void BoxFilterBins64(float x, const int64_t values[256], int64_t results[256])
{
    BoxFilter(x, values, results);
}

void SmoothGridCell(const int32_t counts[256], uint16_t means[256], float x)
{
    int64_t weighted[256];
    for (int i = 0; i < 256; ++i)
    {
        // The level's value on the 0..2047 scale: v(0) = 3, v(255) = 2043.
        const int64_t value = static_cast<int64_t>((i + 0.5) * 2047) / 256;
        // weighted holds each level's value times its count, so the ratio of the two filtered sums
        // below is a count-weighted mean level over nearby levels.
        weighted[i] = value * counts[i];
    }
    // The second pass is a fifth as wide: for x = 0.15 the radii are 38, then 7.
    const float narrow = static_cast<float>(x * 0.2);
    int64_t a1[256], a2[256], b1[256], b2[256];
    BoxFilterBins(x, counts, a1);
    BoxFilterBins64(narrow, a1, a2);
    BoxFilterBins64(x, weighted, b1);
    BoxFilterBins64(narrow, b1, b2);
    // The factors 1024 and the window lengths, applied alike, cancel up to the truncations.
    for (int i = 0; i < 256; ++i)
    {
        // The zero test covers a window with no counts at all. In the grid, the prior of at least
        // 1 in every bin keeps a2 at 1024 or more.
        const int64_t mean = a2[i] != 0 ? b2[i] / a2[i] : 0;
        means[i] = static_cast<uint16_t>(std::clamp<int64_t>(mean, 0, 2047));
    }
}

void BilateralGrid::Prepare(int32_t width, int32_t height)
{
    Reset();
    geometry_ = BilateralGridGeometry::Init(width, height, std::max((width + height) / 40, 1));
    // A 1000 x 800 image gets cell size 45. Its 22 x 16 cells, padded to 26 x 20, hold 256 bins
    // each, 133120 in all.
    const size_t bins = static_cast<size_t>(geometry_.columns + 2 * kPadding) *
                        static_cast<size_t>(geometry_.rows + 2 * kPadding) * kLevels;
    // A small equal weight for every level of every cell.
    const int32_t prior = std::max(geometry_.cellWidth * geometry_.cellHeight / 512, 1);
    // With 45 x 50 cells the prior is 2250 / 512 = 4 per bin.
    counts_.assign(bins, prior);
    means_.assign(bins, 0);
    columnCells_.resize(width);
    for (int32_t x = 0; x < width; ++x)
    {
        int32_t row = 0;
        geometry_.CellOf(x, 0, &columnCells_[x], &row);
    }
    rowCells_.resize(height);
    for (int32_t y = 0; y < height; ++y)
    {
        int32_t column = 0;
        geometry_.CellOf(0, y, &column, &rowCells_[y]);
    }
}

bool BilateralGrid::CanRead(const _qorImage* image)
{
    return image != nullptr && image->channels == 3 &&
           (image->bitsPerPixel == 24 || image->bitsPerPixel == 48);
}

bool BilateralGrid::Accumulate(const _qorImage* image, const qorRect* rect)
{
    if (!CanRead(image))
    {
        return false;
    }
    // Returns true without counting when unprepared, which includes every call after Build has
    // freed the counts.
    if (!Prepared())
    {
        return true;
    }
    // The host keeps the piece inside the image it prepared for; clipping keeps a stray piece from
    // indexing past the cell tables.
    qorRect area = rect ? *rect : qorRect{0, 0, image->width, image->height};
    const qorSize limit{std::min(geometry_.width, image->width), std::min(geometry_.height, image->height)};
    ClipRectToSize(&area, &limit);
    if (area.width > 0 && area.height > 0)
    {
        if (BytesPerSample(image) == 2)
        {
            Count<PixelCursor3x16Ansi>(image, area);
        }
        else
        {
            Count<PixelCursor3x8Ansi>(image, area);
        }
    }
    return true;
}

template <typename Cursor> void BilateralGrid::Count(const _qorImage* image, const qorRect& area)
{
    // The luma is that of 8-bit samples: 16-bit ones count by their high byte.
    constexpr int32_t shift = sizeof(typename Cursor::SampleType) == 2 ? 8 : 0;
    Cursor cursor;
    cursor.Begin(image, &area);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        // Adding the padded column and scaling by 256 gives the same bin that BinIndex computes.
        const int32_t rowBase = (rowCells_[y] + kPadding) * (geometry_.columns + 2 * kPadding);
        cursor.MoveTo(area.x, y);
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            // With all three samples at 255 the sum is 255 << 14, so the shift yields 255 exactly.
            const int32_t luma = Luma(int32_t(cursor.Get(0)) >> shift, int32_t(cursor.Get(1)) >> shift,
                                      int32_t(cursor.Get(2)) >> shift);
            ++counts_[(rowBase + columnCells_[x] + kPadding) * kLevels + luma];
            cursor.Advance();
        }
    }
    cursor.End();
}

void BilateralGrid::Build()
{
    if (!Prepared())
    {
        return;
    }
    const int32_t columns = geometry_.columns;
    const int32_t rows = geometry_.rows;
    for (int32_t row = 0; row < rows; ++row)
    {
        for (int32_t column = 0; column < columns; ++column)
        {
            const int32_t bin = BinIndex(column, row, 0);
            SmoothGridCell(&counts_[bin], &means_[bin], 0.15f);
        }
    }
    counts_ = {};

    for (int32_t row = -kPadding; row < rows + kPadding; ++row)
    {
        for (int32_t column = -kPadding; column < columns + kPadding; ++column)
        {
            // Each padding cell copies its nearest real cell, and corners copy the corner cell.
            // Every source is a real cell, so the copy order does not matter.
            const int32_t realColumn = std::clamp(column, 0, columns - 1);
            const int32_t realRow = std::clamp(row, 0, rows - 1);
            if (realColumn != column || realRow != row)
            {
                std::copy_n(&means_[BinIndex(realColumn, realRow, 0)], kLevels,
                            &means_[BinIndex(column, row, 0)]);
            }
        }
    }

    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    rowCentres_.resize(rows + 2 * kPadding);
    for (int32_t row = -kPadding; row < rows + kPadding; ++row)
    {
        geometry_.CellBounds(0, row, &x0, &x1, &y0, &y1);
        // Centres are indexed from 0 at padded row -2. With cell height 50 and no top margin, row
        // 0 spans 0..49 and its centre is 24.
        rowCentres_[row + kPadding] = (y0 + y1) / 2;
    }
    columnCentres_.resize(columns + 2 * kPadding);
    for (int32_t column = -kPadding; column < columns + kPadding; ++column)
    {
        geometry_.CellBounds(column, 0, &x0, &x1, &y0, &y1);
        columnCentres_[column + kPadding] = (x0 + x1) / 2;
    }

    // A span is three cells plus both margins: 3 x 45 + 10 = 145 across and 3 x 50 = 150 down.
    spanX_ = static_cast<uint16_t>(3 * geometry_.cellWidth + geometry_.leftMargin + geometry_.rightMargin);
    spanY_ = static_cast<uint16_t>(3 * geometry_.cellHeight + geometry_.topMargin + geometry_.bottomMargin);
    // A Gaussian of the distance with sigma span / 5, on 11 bits.
    const int32_t span = std::max(spanX_, spanY_);
    weights_.resize(span);
    for (int32_t i = 0; i < span; ++i)
    {
        const double distance = static_cast<double>(i) / span;
        // Weights fall from 2047 at distance 0. At half the span the factor is exp(-3.125), which
        // gives 89.
        weights_[i] = static_cast<uint16_t>(2047.0 * std::exp(-12.5 * distance * distance));
    }
    built_ = 1;
}

void BilateralGrid::Reset()
{
    *this = BilateralGrid();
}
