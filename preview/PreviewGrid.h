#pragma once

#include <vector>
#include <wx/gdicmn.h>

// The geometry of a preview's blocks and tiles: cells of a fixed size per axis laid over the filter
// rectangle from its origin, in image pixels. A cell is 512 times the downsampling factor wide,
// which passes 16 bits for wide images at coarse factors, so everything is computed in 32 bits
// with 64-bit products.

// First pixel of cell i for cell size s at zoom denominator d: a multiple of d.
int BlockStart(int i, int s, int d);
// Last pixel (inclusive) of cell i, never beyond lastPixel; the last cell ends on it.
int BlockEnd(int i, int s, int d, bool last, int lastPixel);
// The least multiple, at or below a, of every factor from 2 to n - 1: a block start that suits any
// of those denominators.
int LowestAlignedStart(int a, int n);

// Indices of the cells that the visible rectangle touches, and the largest index per axis.
struct CellRange
{
    wxPoint first, last, maximum;
    bool IsEmpty() const { return last.x < first.x || last.y < first.y; }
};
CellRange VisibleCells(const wxRect& filter, const wxRect& visible, wxSize cell);

// A cell's rectangle in image pixels. Aligned cells start at LowestAlignedStart so that a filter
// working at another factor than the zoom's finds its block starts on the zoom's pixels.
wxRect CellRect(const wxRect& filter, wxSize cell, int column, int row, int zoomDen, bool aligned,
                const CellRange& range);

// The cell whose index comes from the rectangle's right and bottom edges, when it lies in range and
// the rectangle covers it completely.
bool FindCoveredCell(const wxRect& filter, wxSize cell, int zoomDen, const CellRange& range,
                     const wxRect& block, wxPoint* found);

// A cell is split into parts per axis so that a tile holds about one tile size of display pixels.
int TileParts(int cellLength, int zoomNum, int tileSize);
// Part i of n of the span from start over length pixels: its first and last pixel.
void PartExtent(int start, int length, int i, int n, int* first, int* last);

// Every tile rectangle of the visible cells that meets the visible rectangle, row by row.
struct TilePlace
{
    wxPoint cell;
    wxRect rect;
};
std::vector<TilePlace> PlanTiles(const wxRect& filter, const wxRect& visible, wxSize tile, int zoomNum,
                                 int zoomDen);
