#pragma once

#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;

// The rows of one band of a drawing `width` pixels wide: as many as stay under the band's bytes,
// at least one.
int BandRows(int width);

// Draws the part `shown` of the bitmap placed at `origin`, band by band. The toolkit stages every
// image it draws on a window through memory shared with the X server, in pools eight times the
// largest staging, which it keeps: a whole preview drawn at once would make pools of 16 and, at
// 100 %, 32 MiB. BM_SaveAgainstCodecFloor (app_window_bench) reports the resident memory as
// resident_at_ok_over_decoded.
void DrawBitmapInBands(wxDC& dc, const wxBitmap& bitmap, wxPoint origin, const wxRect& shown);
