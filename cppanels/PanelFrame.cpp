/*
 * Paints the column's owner-drawn panels: a ground filled with the given colour, then a frame line
 * made of four small alpha bitmaps. The bitmaps are loaded once and tiled to the panel's side
 * lengths, and the tiles are rebuilt only when the panel's size changes.
 */
#include "cppanels/PanelFrame.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "widgets/draw/SkinBitmaps.h"

#include "cppanels/art/panel_frame_bottom_1x2.xpm"
#include "cppanels/art/panel_frame_left_2x1.xpm"
#include "cppanels/art/panel_frame_right_2x1.xpm"
#include "cppanels/art/panel_frame_top_1x2.xpm"
#include "widgets/draw/SkinPalette.h"

namespace
{

struct FramePieces
{
    wxBitmap left, top, right, bottom;
};

const FramePieces& Pieces()
{
    // Built on first use and kept for the program's life, shared by every PanelFrame.
    static const FramePieces pieces = []
    {
        FramePieces p;
        MakeAlphaBitmap(p.left, panel_frame_left_2x1_xpm, 1.0);
        MakeAlphaBitmap(p.top, panel_frame_top_1x2_xpm, 1.0);
        MakeAlphaBitmap(p.right, panel_frame_right_2x1_xpm, 1.0);
        MakeAlphaBitmap(p.bottom, panel_frame_bottom_1x2_xpm, 1.0);
        return p;
    }();
    return pieces;
}

} // namespace

void PaintPanelGround(wxDC& dc, const wxSize& size, const wxColour& ground)
{
    dc.SetPen(wxPen(palette::PanelShadow));
    dc.SetBrush(wxBrush(ground));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

void PanelFrame::Paint(wxDC& dc, const wxSize& size)
{
    // Each side is 2 px shorter than the panel: a 100×50 panel gets 2×48 sides at y 1 and 98×2 top
    // and bottom at x 1.
    if (size != size_)
    {
        const FramePieces& p = Pieces();
        size_ = size;
        left_ = TileBitmap(p.left, p.left.GetWidth(), size.y - 2);
        right_ = TileBitmap(p.right, p.right.GetWidth(), size.y - 2);
        top_ = TileBitmap(p.top, size.x - 2, p.top.GetHeight());
        bottom_ = TileBitmap(p.bottom, size.x - 2, p.bottom.GetHeight());
    }
    // The sides before the top and bottom, where they meet at the corners.
    if (left_.IsOk())
    {
        dc.DrawBitmap(left_, 0, 1, true);
        dc.DrawBitmap(right_, size.x - 2, 1, true);
    }
    if (top_.IsOk())
    {
        dc.DrawBitmap(top_, 1, 0, true);
        dc.DrawBitmap(bottom_, 1, size.y - 2, true);
    }
}
