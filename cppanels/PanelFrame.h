#pragma once

#include <functional>

#include <wx/gdicmn.h>

class wxDC;
class wxColour;
class wxWindow;

// The look shared by the column's owner-drawn panels: a flat ground with a lighter outline, and
// a dark line one pixel inside each edge that stops short of the corners.
void PaintPanelGround(wxDC& dc, const wxSize& size, const wxColour& ground);
void PaintPanelFrame(wxDC& dc, const wxSize& size);

// Paints the window through one off-screen bitmap of its client size, so that it never flickers;
// call from the paint handler.
void PaintBuffered(wxWindow& window, const std::function<void(wxDC&)>& draw);
