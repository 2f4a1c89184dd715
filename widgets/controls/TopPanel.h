#pragma once

#include <wx/panel.h>

// A panel of fixed height painted with a vertical grey gradient.
class TopPanel : public wxPanel
{
public:
    TopPanel(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, const wxString& name = "panel");

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    wxDECLARE_EVENT_TABLE();
};
