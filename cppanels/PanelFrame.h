#pragma once

#include <wx/gdicmn.h>

class wxDC;
class wxColour;

// The look shared by the column's owner-drawn panels: a flat ground with a lighter outline, and
// a dark line one pixel inside each edge that stops short of the corners.
void PaintPanelGround(wxDC& dc, const wxSize& size, const wxColour& ground);
void PaintPanelFrame(wxDC& dc, const wxSize& size);
