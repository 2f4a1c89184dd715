#include "mainwindow/MainWindowIcon.h"

#include <wx/dcmemory.h>

wxIcon MainWindowIcon()
{
    constexpr int side = 32;
    wxBitmap canvas(side, side, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(41, 41, 41)));
        dc.SetBrush(wxBrush(wxColour(27, 27, 27)));
        dc.DrawRoundedRectangle(0, 0, side, side, 6);
        dc.SetPen(wxPen(wxColour(240, 150, 40), 3));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(side / 2, side / 2, 10);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(250, 250, 250)));
        dc.DrawCircle(side / 2, side / 2, 3);
    }
    wxIcon icon;
    icon.CopyFromBitmap(canvas);
    return icon;
}
