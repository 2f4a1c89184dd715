/*
 * A fixed-height panel that paints one grey row for each gradient entry, top to bottom, across its
 * full width. Its height is the number of entries and is held fixed by size hints. Background
 * erasing does nothing, so only the paint handler draws.
 */
#include "widgets/controls/TopPanel.h"

#include <iterator>

#include <wx/dcclient.h>

#include "widgets/draw/SkinPalette.h"

// Erase events go to an empty handler, so the background is not cleared separately before Draw
// covers every row.
wxBEGIN_EVENT_TABLE(TopPanel, wxPanel) EVT_PAINT(TopPanel::OnPaint)
    EVT_ERASE_BACKGROUND(TopPanel::OnEraseBackground) wxEND_EVENT_TABLE()

        namespace
{

    // The background, top to bottom; its length is the panel's height.
    constexpr unsigned char gradient[] = {0x1D, 0x40, 0x35, 0x35, 0x35, 0x35, 0x35, 0x34,
                                          0x34, 0x34, 0x34, 0x34, 0x33, 0x33, 0x33, 0x32,
                                          0x32, 0x32, 0x32, 0x31, 0x31, 0x2F, 0x31, 0x2E};
    // There are 24 entries, so the panel is 24 pixels high.
    constexpr int height = static_cast<int>(std::size(gradient));

} // namespace

TopPanel::TopPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                   const wxString& name)
    : wxPanel(parent, id, position, size, wxNO_BORDER, name)
{
    SetBackgroundColour(palette::PanelFace);
    // Minimum and maximum heights are both set to the gradient height, which locks the height and
    // leaves the width free.
    SetSizeHints(wxSize(-1, height), wxSize(-1, height));
}

void TopPanel::Draw(wxDC& dc)
{
    const int width = GetClientSize().x;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < height; ++i)
    {
        // All three colour channels take the same entry, so each one-pixel row is a grey.
        dc.SetBrush(wxBrush(wxColour(gradient[i], gradient[i], gradient[i])));
        dc.DrawRectangle(0, i, width, 1);
    }
}

void TopPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
