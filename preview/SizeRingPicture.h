#pragma once

#include <wx/bitmap.h>

#include "preview/SizeRing.h"

class wxDC;

// One point's size ring as a picture over the view: made when first drawn and again only after the
// view changed or the point moved or resized.
class SizeRingPicture
{
public:
    void Draw(wxDC& dc, const SizeRingView& ring, const SizeRingTables& tables);
    // The point moved or resized since the picture was made.
    void MarkStale() { stale_ = true; }
    // Gives the picture back once the point is let go.
    void Release();

private:
    wxBitmap picture_;
    wxPoint origin_; // where the picture lies in the view's screen area
    wxRect visible_;
    int zoomNum_ = -1, zoomDen_ = 0;
    bool stale_ = false;
};
