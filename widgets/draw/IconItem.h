#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

// A label rendered once into a 32-bit bitmap with alpha: drawn large in Arial and averaged down,
// cropped to the ink, in the label colour. Holders draw the bitmap with its alpha.
class IconItem
{
public:
    // The rendering is size × 6 pixels high, with `spacing` extra pixels between characters, then
    // scaled down by blocks of horizontalFactor × verticalFactor pixels.
    IconItem(const wxString& text, const wxColour& colour, const wxFont& font, bool bold, double size,
             int spacing, int horizontalFactor, int verticalFactor, bool includeDescent);

    wxBitmap GetBitmap() const { return bitmap_; }

    void SetText(const wxString& text);
    // Recolours the existing rendering; its coverage stays.
    void SetColour(const wxColour& colour);

private:
    void Render();

    int spacing_;
    int horizontalFactor_;
    int verticalFactor_;
    wxColour colour_;
    wxString text_;
    bool bold_;
    double size_;
    bool includeDescent_;
    wxBitmap bitmap_;
    wxFont font_;
};
