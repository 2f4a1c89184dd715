/*
 * Draws a run from a cache of tiled bitmaps keyed by width. Each width's bitmap is made at its
 * first draw and tried again while it stays invalid.
 */
#include "widgets/draw/ColumnRun.h"

#include <wx/dc.h>

#include "widgets/draw/SkinBitmaps.h"

void ColumnRun::Draw(wxDC& dc, int x, int y, int width)
{
    if (width <= 0 || !column_.IsOk())
        return;
    wxBitmap& run = runs_[width];
    if (!run.IsOk())
        run = TileBitmap(column_, width, column_.GetHeight());
    if (run.IsOk())
        dc.DrawBitmap(run, x, y, true);
}
