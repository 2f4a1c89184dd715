#include "cppanels/PanelFrame.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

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

void PaintPanelFrame(wxDC& dc, const wxSize& size)
{
    const FramePieces& p = Pieces();
    for (int y = 1; y < size.y - 1; ++y)
    {
        dc.DrawBitmap(p.left, 0, y, true);
        dc.DrawBitmap(p.right, size.x - 2, y, true);
    }
    for (int x = 1; x < size.x - 1; ++x)
    {
        dc.DrawBitmap(p.top, x, 0, true);
        dc.DrawBitmap(p.bottom, x, size.y - 2, true);
    }
}

void PaintBuffered(wxWindow& window, const std::function<void(wxDC&)>& draw)
{
    wxPaintDC dc(&window);
    const wxSize size = window.GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap buffer(size);
    {
        wxMemoryDC memory(buffer);
        draw(memory);
    }
    dc.DrawBitmap(buffer, 0, 0);
}
