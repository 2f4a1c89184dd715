#pragma once

#include <array>

#include <wx/gdicmn.h>

struct RgbaPixels;

// The soft grey ring, three screen pixels wide, that shows a control point's radius while the point
// is handled: darker on its inner edge, lighter on its outer edge.
struct SizeRingTables
{
    std::array<int, 64> shade;
    std::array<int, 64> opacity;
};
SizeRingTables MakeSizeRingTables();

// Where the ring is drawn: the view's visible rectangle (image pixels) at zoom num/den, and the
// point's position and radius (image pixels).
struct SizeRingView
{
    wxRect visible;
    int zoomNum = 1, zoomDen = 1;
    wxPoint position;
    double size = 0.0;
};

// The part of the view's screen area (from (0, 0), (visible size / den) x num) that can hold ring
// pixels: the square around the ring, clipped. Empty when the ring lies outside.
wxRect SizeRingBounds(const SizeRingView& view);
// Fills `target` with the ring pixels of the screen area that starts at `origin`; every other
// pixel becomes transparent.
void FillSizeRing(const RgbaPixels& target, const wxPoint& origin, const SizeRingView& view,
                  const SizeRingTables& tables);
