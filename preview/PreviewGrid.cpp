/*
 * Lays a grid of fixed-size cells over the filter rectangle and works out which cells, and which
 * tile rectangles within them, the visible rectangle needs. Unaligned cell bounds are snapped to
 * multiples of the zoom denominator, so each block starts on a pixel that the zoomed view samples
 * and neighbouring cells abut without a gap. PlanTiles runs VisibleCells, then CellRect for each
 * visible cell, then TileParts and PartExtent to cut each cell into tiles.
 */
#include "preview/PreviewGrid.h"

#include <algorithm>
#include <cstdint>

// The start is rounded down to a multiple of d: i = 3, s = 100 and d = 8 give 300, which becomes
// 296. A d of 0 or 1 leaves the start as it is.
int BlockStart(int i, int s, int d)
{
    const int64_t start = int64_t(i) * s;
    return int(d <= 1 ? start : start / d * d);
}

// The end is one before the snapped start of the next cell, so consecutive cells meet exactly: i =
// 2, s = 100 and d = 8 end at 295, next to BlockStart(3) = 296. The last cell, or an end past
// lastPixel, stops at lastPixel.
int BlockEnd(int i, int s, int d, bool last, int lastPixel)
{
    const int64_t next = int64_t(i + 1) * s;
    const int64_t end = (d <= 1 ? next : next / d * d) - 1;
    return last || end > lastPixel ? lastPixel : int(end);
}

// Takes the minimum of a rounded down to each k from 2 to n - 1: a = 100 and n = 4 give min(100,
// 99) = 99. An n of 2 or less returns a.
int LowestAlignedStart(int a, int n)
{
    int lowest = a;
    for (int k = 2; k < n; ++k)
        lowest = std::min(lowest, a / k * k);
    return lowest;
}

// maximum is filled in even for an empty result. An empty visible rectangle or cell size returns
// last = (-1, -1) against first = (0, 0), so IsEmpty holds. Indices count from the filter's
// origin: cells of 512 with visible x from 600 to 1200 and filter.x = 0 give columns 1 to 2.
CellRange VisibleCells(const wxRect& filter, const wxRect& visible, wxSize cell)
{
    CellRange range;
    range.maximum = wxPoint((filter.width - 1) / cell.x, (filter.height - 1) / cell.y);
    if (visible.width <= 0 || visible.height <= 0 || cell.x <= 0 || cell.y <= 0)
    {
        range.last = wxPoint(-1, -1);
        return range;
    }
    range.first = wxPoint((visible.x - filter.x) / cell.x, (visible.y - filter.y) / cell.y);
    range.last = wxPoint((visible.GetRight() - filter.x) / cell.x, (visible.GetBottom() - filter.y) / cell.y);
    return range;
}

namespace
{
// Aligned extents start at LowestAlignedStart over denominators up to at least 31, and end on the
// unsnapped cell end clipped to the filter; unaligned ones use the snapped BlockStart and
// BlockEnd.
void Extent(int index, int size, int extent, int zoomDen, bool aligned, bool last, int* first, int* end)
{
    if (aligned)
    {
        *first = LowestAlignedStart(int(int64_t(index) * size), std::max(zoomDen, 32));
        *end = int(std::min<int64_t>(int64_t(index + 1) * size - 1, extent - 1));
        return;
    }
    *first = BlockStart(index, size, zoomDen);
    *end = BlockEnd(index, size, zoomDen, last, extent - 1);
}
} // namespace

wxRect CellRect(const wxRect& filter, wxSize cell, int column, int row, int zoomDen, bool aligned,
                const CellRange& range)
{
    int x0, x1, y0, y1;
    Extent(column, cell.x, filter.width, zoomDen, aligned, column == range.maximum.x, &x0, &x1);
    Extent(row, cell.y, filter.height, zoomDen, aligned, row == range.maximum.y, &y0, &y1);
    return wxRect(wxPoint(filter.x + x0, filter.y + y0), wxPoint(filter.x + x1, filter.y + y1));
}

bool FindCoveredCell(const wxRect& filter, wxSize cell, int zoomDen, const CellRange& range,
                     const wxRect& block, wxPoint* found)
{
    // The index is read from the block's bottom-right pixel, then checked against the visible
    // range, and the block must contain the whole unaligned cell.
    const wxPoint index((block.GetRight() - filter.x) / cell.x, (block.GetBottom() - filter.y) / cell.y);
    if (index.x < range.first.x || index.x > range.last.x || index.y < range.first.y ||
        index.y > range.last.y)
        return false;
    if (!block.Contains(CellRect(filter, cell, index.x, index.y, zoomDen, false, range)))
        return false;
    *found = index;
    return true;
}

// Enough parts that each holds at most tileSize display pixels, at least 1 and at most zoomNum: a
// 512-pixel cell at zoom 3/1 with a 512 tile gives (1536 + 511) / 512 = 3.
int TileParts(int cellLength, int zoomNum, int tileSize)
{
    const int64_t wanted = (int64_t(cellLength) * zoomNum + tileSize - 1) / tileSize;
    return int(std::clamp<int64_t>(wanted, 1, zoomNum));
}

// Parts abut and differ in length by at most one pixel: a length of 10 split into 3 gives 0–2, 3–5
// and 6–9 from start.
void PartExtent(int start, int length, int i, int n, int* first, int* last)
{
    *first = start + int(int64_t(length) * i / n);
    *last = start + int(int64_t(length) * (i + 1) / n) - 1;
}

std::vector<TilePlace> PlanTiles(const wxRect& filter, const wxRect& visible, wxSize tile, int zoomNum,
                                 int zoomDen)
{
    std::vector<TilePlace> tiles;
    const CellRange range = VisibleCells(filter, visible, tile);
    if (range.IsEmpty())
        return tiles;
    // Rows form the outer loop, so tiles come out row by row; parts that miss the visible
    // rectangle are dropped.
    for (int row = range.first.y; row <= range.last.y; ++row)
        for (int column = range.first.x; column <= range.last.x; ++column)
        {
            const wxRect cell = CellRect(filter, tile, column, row, zoomDen, false, range);
            const int columns = TileParts(cell.width, zoomNum, tile.x);
            const int rows = TileParts(cell.height, zoomNum, tile.y);
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i)
                {
                    int x0, x1, y0, y1;
                    PartExtent(cell.x, cell.width, i, columns, &x0, &x1);
                    PartExtent(cell.y, cell.height, j, rows, &y0, &y1);
                    const wxRect rect(wxPoint(x0, y0), wxPoint(x1, y1));
                    if (rect.Intersects(visible))
                        tiles.push_back({wxPoint(column, row), rect});
                }
        }
    return tiles;
}
