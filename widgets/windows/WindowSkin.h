#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/region.h>

class wxDC;
class wxNonOwnedWindow;
class wxSizer;

// The drawn frame of the skinned dialogs and frames: a title bar with two corner pictures and a
// strip between them, one-pixel-wide borders and bottom strip, clipped corners cut by the shape.
struct WindowSkin
{
    wxBitmap topLeft, topRight, bottomLeft, bottomRight;
    wxImage titleStrip;  // 1 pixel wide; its height is the title bar's
    wxImage bottomStrip; // 1 pixel wide, from the top
    wxImage leftBorder;  // 1 pixel high, from the outside in
    wxImage rightBorder; // 1 pixel high, from the inside out
    wxImage leftMask;    // black where the top-left corner belongs to the window
    wxImage rightMask;
    int titleStart = 0; // where the title strip begins; it ends where the right corner begins

    int TitleHeight() const { return titleStrip.GetHeight(); }
    int LeftWidth() const { return leftBorder.GetWidth(); }
    int RightWidth() const { return rightBorder.GetWidth(); }
    int BottomHeight() const { return bottomStrip.GetHeight(); }

    // The part inside the title bar and the borders.
    wxRect ContentRect(const wxSize& size) const;
    // Paints the title bar, the borders and the bottom around the content.
    void Paint(wxDC& dc, const wxSize& size) const;
    // Whether a paint of `box` reaches the skin. A child's repaint shows through to the window
    // beneath it: most of a skinned window's paints lie inside its content.
    bool Reaches(const wxSize& size, const wxRect& box) const { return !ContentRect(size).Contains(box); }
    // The window's outline: rounded top corners from the masks, three pixels cut from each bottom corner.
    wxRegion Shape(const wxSize& size) const;
    // What must be painted again when the window changes from `before` to `after`.
    std::vector<wxRect> ResizeDamage(const wxSize& before, const wxSize& after) const;
    // After a size change from `before`: the new outline, and the damaged parts painted again.
    void Reshape(wxNonOwnedWindow& window, const wxSize& before) const;
    // The caller's content framed with room for the title bar and the borders.
    wxSizer* Frame(wxSizer* content) const;
};

// Skin of the dialogs: a 26-pixel title bar and 3-pixel borders.
const WindowSkin& DialogSkin();
// Skin of the frames: a 30-pixel title bar and 3-pixel borders.
const WindowSkin& FrameSkin();
