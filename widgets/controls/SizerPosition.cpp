/*
 * Keeps a size for a sizer slot that has no thickness along its direction. Whenever a move or
 * resize goes through DoSetSize, it asks its parent to repaint the area swept from the old
 * position to the new one, so the parent can draw there at the stored size.
 */
#include "widgets/controls/SizerPosition.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(SizerPosition, wxControl) EVT_PAINT(SizerPosition::OnPaint) wxEND_EVENT_TABLE()

    wxRect MarkerRepaintRect(const wxPoint& from, const wxPoint& to, const wxSize& stored, bool horizontal)
{
    // Example: a horizontal marker with stored size 10×20 moving from (30,5) to (50,5) gives
    // (50,5,10,20), widened by 20 and moved to x 30, which yields (30,5,30,20). This covers both
    // places.
    wxRect area(to, stored);
    if (horizontal && from.x >= 0)
    {
        area.width += std::abs(from.x - to.x);
        area.x = std::min(from.x, to.x);
    }
    else if (!horizontal && from.y >= 0)
    {
        area.height += std::abs(from.y - to.y);
        area.y = std::min(from.y, to.y);
    }
    return area;
}

SizerPosition::SizerPosition(wxWindow* parent, const wxSize& size, bool horizontal)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE, wxDefaultValidator,
                "control"),
      stored_(size), horizontal_(horizontal)
{
    // For example, horizontal with size 10×20 asks for 0×20.
    SetInitialSize(horizontal ? wxSize(0, size.y) : wxSize(size.x, 0));
}

void SizerPosition::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Read before the base call moves the window; the old place is half of the swept area.
    const wxPoint from = GetPosition();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (GetParent())
        GetParent()->RefreshRect(MarkerRepaintRect(from, GetPosition(), stored_, horizontal_), true);
}

void SizerPosition::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The outline covers only the client area, which is zero along the marker's direction.
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}
