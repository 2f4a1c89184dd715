#include "mainwindow/MainWindowTitleMark.h"

#include <wx/dcmemory.h>

#include "widgets/draw/SkinPalette.h"

namespace
{
constexpr int Width = 142;
constexpr int Height = 16;
constexpr int RingRight = 16; // left of it the ring's colour, right of it the name's
} // namespace

// Drawn white on black first, so that the drawing's coverage becomes the alpha of one colour per
// part: smooth edges on any title bar.
wxBitmap MainWindowTitleMark()
{
    wxBitmap coverage(Width, Height, 24);
    {
        wxMemoryDC dc(coverage);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(Height / 2, Height / 2, 6);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(Height / 2, Height / 2, 2);
        dc.SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetTextForeground(*wxWHITE);
        const wxString name = "LUMORA 2";
        dc.DrawText(name, RingRight + 4, (Height - dc.GetTextExtent(name).y) / 2);
    }
    const wxImage drawn = coverage.ConvertToImage();
    wxImage mark(Width, Height);
    mark.InitAlpha();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            const wxColour& colour = x < RingRight ? palette::TitleMarkRing : palette::TitleMarkName;
            mark.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            mark.SetAlpha(x, y, drawn.GetRed(x, y));
        }
    return wxBitmap(mark, 32);
}
