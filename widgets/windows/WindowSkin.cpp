/*
 * Builds the dialog and frame skins from corner pictures and colour strips, then uses a skin's
 * strips and masks to paint the frame, to compute the window's outline and to list what to repaint
 * after a resize. Border widths and heights are the strip images' sizes, so each strip pixel
 * becomes one drawn row or column of the frame. A window lays out its content with Frame, draws
 * with Paint and calls Reshape after each size change, which sets Shape and refreshes the
 * ResizeDamage rectangles. Each skin is built once, on the first call of DialogSkin or FrameSkin.
 */
#include "widgets/windows/WindowSkin.h"

#include <wx/dc.h>
#include <wx/nonownedwnd.h>
#include <wx/sizer.h>

#include "widgets/art/dialog_corner_top_left_12x26.xpm"
#include "widgets/art/dialog_corner_top_right_12x26.xpm"
#include "widgets/art/frame_corner_top_left_13x30.xpm"
#include "widgets/art/frame_corner_top_right_12x30.xpm"
#include "widgets/art/window_corner_bottom_left_3x3.xpm"
#include "widgets/art/window_corner_bottom_right_3x3.xpm"
#include "widgets/art/window_corner_mask_left_11x11.xpm"
#include "widgets/art/window_corner_mask_right_11x11.xpm"

namespace
{

// A one-pixel-wide image with one pixel per colour from the top down; each colour is 0xRRGGBB, so
// 0x123456 gives red 0x12, green 0x34, blue 0x56.
wxImage Column(std::initializer_list<unsigned> colours)
{
    wxImage image(1, static_cast<int>(colours.size()));
    int y = 0;
    for (unsigned colour : colours)
        image.SetRGB(0, y++, colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
    return image;
}

// The same as Column, but one pixel high and filled from left to right.
wxImage Row(std::initializer_list<unsigned> colours)
{
    wxImage image(static_cast<int>(colours.size()), 1);
    int x = 0;
    for (unsigned colour : colours)
        image.SetRGB(x++, 0, colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
    return image;
}

// Reads a strip pixel back as the colour of one drawn line.
wxColour ColourAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Callers set a transparent pen first, so the rectangle has no outline and covers exactly width by
// height.
void Fill(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

// The black pixels of a mask, row by row, moved to `origin`.
void AddMask(wxRegion& region, const wxImage& mask, const wxPoint& origin)
{
    for (int y = 0; y < mask.GetHeight(); ++y)
        for (int x = 0; x < mask.GetWidth();)
        {
            // Pixels that are not black lie outside the window and are skipped.
            if (mask.GetRed(x, y) != 0)
            {
                ++x;
                continue;
            }
            // A run of black pixels becomes one rectangle one pixel high: black from x 4 to 10
            // adds a single 7 by 1 rectangle, not seven.
            const int start = x;
            while (x < mask.GetWidth() && mask.GetRed(x, y) == 0)
                ++x;
            region.Union(origin.x + start, origin.y + y, x - start, 1);
        }
}

// Both skins share the 3 by 3 bottom corners, the 3-pixel side borders and the 11 by 11 corner
// masks; only the top corners and the two strips differ.
WindowSkin MakeSkin(const char* const* topLeft, const char* const* topRight, wxImage titleStrip,
                    wxImage bottomStrip)
{
    WindowSkin skin;
    skin.topLeft = wxBitmap(topLeft);
    skin.topRight = wxBitmap(topRight);
    skin.bottomLeft = wxBitmap(window_corner_bottom_left_3x3_xpm);
    skin.bottomRight = wxBitmap(window_corner_bottom_right_3x3_xpm);
    skin.titleStrip = titleStrip;
    skin.bottomStrip = bottomStrip;
    skin.leftBorder = Row({0xBDBDBD, 0xDFDFDF, 0xDFDFDF});
    skin.rightBorder = Row({0xDFDFDF, 0xDFDFDF, 0xBDBDBD});
    skin.leftMask = wxImage(window_corner_mask_left_11x11_xpm);
    skin.rightMask = wxImage(window_corner_mask_right_11x11_xpm);
    // The title strip starts where the left corner picture ends; Paint ends it where the right
    // corner begins.
    skin.titleStart = skin.topLeft.GetWidth();
    return skin;
}

} // namespace

// For the dialog skin at 300 by 200, with 3-pixel sides and bottom and a 26-pixel title, this
// gives x 3, y 26, 294 wide and 171 high.
wxRect WindowSkin::ContentRect(const wxSize& size) const
{
    return wxRect(LeftWidth(), TitleHeight(), size.x - LeftWidth() - RightWidth(),
                  size.y - TitleHeight() - BottomHeight());
}

// Each title row is a one-pixel-high line in the colour of that strip row, each border column a
// one-pixel-wide line down the sides; the bottom corners are drawn with their masks, the top ones
// without.
void WindowSkin::Paint(wxDC& dc, const wxSize& size) const
{
    const int w = size.x, h = size.y, title = TitleHeight(), right = topRight.GetWidth();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawBitmap(topLeft, 0, 0, false);
    for (int i = 0; i < title; ++i)
        Fill(dc, ColourAt(titleStrip, 0, i), titleStart, i, w - titleStart - right, 1);
    dc.DrawBitmap(topRight, w - right, 0, false);
    const int sideHeight = h - title - BottomHeight();
    for (int k = 0; k < LeftWidth(); ++k)
        Fill(dc, ColourAt(leftBorder, k, 0), k, title, 1, sideHeight);
    for (int k = 0; k < RightWidth(); ++k)
        Fill(dc, ColourAt(rightBorder, k, 0), w - RightWidth() + k, title, 1, sideHeight);
    dc.DrawBitmap(bottomLeft, 0, h - BottomHeight(), true);
    for (int m = 0; m < BottomHeight(); ++m)
        Fill(dc, ColourAt(bottomStrip, 0, m), LeftWidth(), h - BottomHeight() + m,
             w - LeftWidth() - RightWidth(), 1);
    dc.DrawBitmap(bottomRight, w - bottomRight.GetWidth(), h - BottomHeight(), true);
}

// For the frame skin c is 11: the masks give the top 11 rows at each corner, a full band fills
// between them, and everything below row 11 is full width.
wxRegion WindowSkin::Shape(const wxSize& size) const
{
    const int w = size.x, h = size.y, c = leftMask.GetWidth();
    wxRegion shape;
    AddMask(shape, leftMask, wxPoint(0, 0));
    // When the window is no wider than both masks together, they meet or overlap and no band lies
    // between them.
    if (w > 2 * c)
        shape.Union(c, 0, w - 2 * c, c);
    AddMask(shape, rightMask, wxPoint(w - c, 0));
    // A zero-width or too-short window gets no body below the corners.
    if (w > 0 && h > c)
        shape.Union(0, c, w, h - c);
    // Removing the 2 by 2 squares and adding back their inner top pixels cuts exactly three pixels
    // from each bottom corner.
    shape.Subtract(wxRect(0, h - 2, 2, 2));
    shape.Subtract(wxRect(w - 2, h - 2, 2, 2));
    shape.Union(1, h - 2, 1, 1);
    shape.Union(w - 2, h - 2, 1, 1);
    return shape;
}

// Widening from 300 to 320 at height 200 with the dialog skin gives x 288, 12 by 26 for the old
// top-right corner, x 297 from y 26, 3 by 174 for the old right border, and the bottom strip at y
// 197, 320 by 3.
std::vector<wxRect> WindowSkin::ResizeDamage(const wxSize& before, const wxSize& after) const
{
    std::vector<wxRect> damage;
    const int title = TitleHeight(), right = topRight.GetWidth();
    if (after.x > before.x)
    {
        damage.emplace_back(before.x - right, 0, right, title);
        damage.emplace_back(before.x - RightWidth(), title, RightWidth(), after.y - title);
    }
    else if (after.x < before.x)
        damage.emplace_back(after.x - RightWidth(), 0, RightWidth(), after.y);
    // When the height did not grow, the bottom strip is redrawn at the new bottom edge.
    if (after.y > before.y)
        damage.emplace_back(0, before.y - BottomHeight(), after.x, BottomHeight());
    else
        damage.emplace_back(0, after.y - BottomHeight(), after.x, BottomHeight());
    return damage;
}

void WindowSkin::Reshape(wxNonOwnedWindow& window, const wxSize& before) const
{
    const wxSize after = window.GetSize();
    // An unchanged size needs neither a new outline nor any repaint.
    if (after == before)
        return;
    window.SetShape(Shape(after));
    // Refreshed without erasing the background, so the damaged parts are painted over in place.
    for (const wxRect& damage : ResizeDamage(before, after))
        window.RefreshRect(damage, false);
}

// Spacers of the skin's border and title sizes around the content place it at ContentRect; the
// content sizer becomes a child of the returned one.
wxSizer* WindowSkin::Frame(wxSizer* content) const
{
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(LeftWidth(), 0);
    middle->Add(content, 1, wxEXPAND);
    middle->Add(RightWidth(), 0);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(0, TitleHeight(), 1);
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(titleRow);
    frame->Add(middle, 1, wxEXPAND);
    frame->Add(0, BottomHeight(), 0, wxEXPAND);
    return frame;
}

// The title strip's 26 colours set the title height and the bottom strip's 3 the bottom height.
const WindowSkin& DialogSkin()
{
    static const WindowSkin skin = MakeSkin(
        dialog_corner_top_left_12x26_xpm, dialog_corner_top_right_12x26_xpm,
        Column({0xEAEAEA, 0xFFFFFF, 0xF6F6F6, 0xF7F7F7, 0xF6F6F6, 0xF6F6F6, 0xF6F6F6, 0xF5F5F5, 0xF4F4F4,
                0xF3F3F3, 0xF1F1F1, 0xEFEFEF, 0xEFEFEF, 0xEEEEEE, 0xECECEC, 0xEAEAEA, 0xE8E8E8, 0xE7E7E7,
                0xE5E5E5, 0xE4E4E4, 0xE3E3E3, 0xE2E2E2, 0xE1E1E1, 0xE2E2E2, 0xE1E1E1, 0xE1E1E1}),
        Column({0xDBDBDB, 0xECECEC, 0xBFC1C0}));
    return skin;
}

// The 30 title colours make this title bar 30 pixels high.
const WindowSkin& FrameSkin()
{
    static const WindowSkin skin =
        MakeSkin(frame_corner_top_left_13x30_xpm, frame_corner_top_right_12x30_xpm,
                 Column({0xBDBDBD, 0xE6E6E6, 0xDDDDDD, 0xDFDFDF, 0xDFDFDF, 0xE2E2E2, 0xE0E0E0, 0xE3E3E3,
                         0xE4E4E4, 0xE5E5E5, 0xE6E6E6, 0xE6E6E6, 0xE6E6E6, 0xE6E6E6, 0xE6E6E6, 0xDFDFDF,
                         0xDFDFDF, 0xDFDFDF, 0xDFDFDF, 0xDFDFDF, 0xE1E1E1, 0xE0E0E0, 0xE0E0E0, 0xE0E0E0,
                         0xE0E0E0, 0xDFDFDF, 0xE0E0E0, 0xE0E0E0, 0xE1E1E1, 0xE0E0E0}),
                 Column({0xDFDFDF, 0xDFDFDF, 0xBDBDBD}));
    return skin;
}
