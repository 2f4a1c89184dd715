#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/image.h>

// Painting helpers of the skinned containers; the caller sets a transparent pen.

void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height);
wxColour PixelColour(const wxImage& image, int x, int y);
// Stretches a one-pixel-high piece down: column i fills (x + i, y, 1, height).
void StretchColumns(wxDC& dc, const wxImage& row, int x, int y, int height);
// Stretches a one-pixel-wide piece across: row j fills (x, y + j, width, 1).
void StretchRows(wxDC& dc, const wxImage& column, int x, int y, int width);
