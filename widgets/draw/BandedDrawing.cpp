/*
 * Draws a bitmap through a DC one horizontal band at a time. Each band is clipped so that the
 * pixels staged for one draw stay under BandBytes at 4 bytes each.
 */
#include "widgets/draw/BandedDrawing.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/dc.h>

namespace
{
// A staging under 1 MiB goes to a pool of 8 MiB.
constexpr int BandBytes = 1 << 20;
} // namespace

int BandRows(int width)
{
    // Width 1000 gives 1048575 / 4000 = 262 rows, or 1,048,000 bytes. A width of 262144 or more
    // still gets one row.
    return std::max(1, (BandBytes - 1) / (std::max(width, 1) * 4));
}

void DrawBitmapInBands(wxDC& dc, const wxBitmap& bitmap, wxPoint origin, const wxRect& shown)
{
    const int rows = BandRows(shown.width);
    const int bottom = shown.GetBottom() + 1;
    for (int top = shown.y; top < bottom; top += rows)
    {
        // The last band takes only the rows left, for example 100 when 262 were due.
        wxDCClipper clip(dc, wxRect(shown.x, top, shown.width, std::min(rows, bottom - top)));
        dc.DrawBitmap(bitmap, origin, false);
    }
}
