/*
 * Draws the program's icon at run time rather than loading it from a file.
 */
#include "mainwindow/MainWindowIcon.h"

#include <wx/dcmemory.h>

#include "widgets/draw/SkinPalette.h"

// Draws on a 32-pixel, 24-bit bitmap: a rounded tile with corner radius 6, a ring of radius 10
// drawn with a 3-pixel pen, and a filled centre dot of radius 3.
wxIcon MainWindowIcon()
{
    constexpr int side = 32;
    wxBitmap canvas(side, side, 24);
    {
        // The DC is scoped so that it releases the bitmap before CopyFromBitmap reads it.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(palette::IconRim));
        dc.SetBrush(wxBrush(palette::IconFace));
        dc.DrawRoundedRectangle(0, 0, side, side, 6);
        dc.SetPen(wxPen(palette::IconRing, 3));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(side / 2, side / 2, 10);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(palette::IconCentre));
        dc.DrawCircle(side / 2, side / 2, 3);
    }
    wxIcon icon;
    icon.CopyFromBitmap(canvas);
    return icon;
}
