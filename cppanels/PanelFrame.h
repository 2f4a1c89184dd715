#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;
class wxColour;

// The look shared by the column's owner-drawn panels: a flat ground with a lighter outline, and
// a dark line one pixel inside each edge that stops short of the corners.
void PaintPanelGround(wxDC& dc, const wxSize& size, const wxColour& ground);

// The frame's line, each side one bitmap kept for the size last painted: the line's pieces drawn
// one pixel at a time cost a panel's repaint most of its time.
class PanelFrame
{
public:
    void Paint(wxDC& dc, const wxSize& size);

private:
    wxSize size_;
    wxBitmap left_, top_, right_, bottom_;
};
