/*
 * Shows a static label as a bitmap rendered by IconItem from the text, the colour and the
 * control's font. The best size is the bitmap's size, and painting fills the client area with the
 * effective background before drawing the bitmap at the origin.
 */
#include "widgets/controls/StaticLayoutText.h"

#include <wx/dcclient.h>

#include "widgets/containers/BackgroundColour.h"

wxBEGIN_EVENT_TABLE(StaticLayoutText, wxControl) EVT_PAINT(StaticLayoutText::OnPaint) wxEND_EVENT_TABLE()

    StaticLayoutText::StaticLayoutText(wxWindow* parent, wxWindowID id, const wxString& text,
                                       const wxColour& colour, const wxPoint& position, const wxSize& size,
                                       bool includeDescent)
    : wxControl(parent, id, position, size, wxBORDER_NONE, wxDefaultValidator, "control")
{
    SetLabel(text);
    // The item is built once here, from the control's font at this point.
    item_ = std::make_unique<IconItem>(text, colour, GetFont(), false, 10.5, 4, 5, 6, includeDescent);
    // An explicit size also becomes the minimum size through SetInitialSize. A default size leaves
    // sizing to DoGetBestSize.
    if (size != wxDefaultSize)
        SetInitialSize(size);
}

wxSize StaticLayoutText::DoGetBestSize() const
{
    const wxBitmap bitmap = item_->GetBitmap();
    const wxSize best(bitmap.GetWidth(), bitmap.GetHeight());
    // Caching the best size spares later layout passes from fetching the bitmap again.
    CacheBestSize(best);
    return best;
}

void StaticLayoutText::Draw(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The fill comes first so that the masked-out pixels of the bitmap show the background colour.
    dc.SetBrush(wxBrush(EffectiveBackgroundColour(this)));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    dc.DrawBitmap(item_->GetBitmap(), 0, 0, true);
}

void StaticLayoutText::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
