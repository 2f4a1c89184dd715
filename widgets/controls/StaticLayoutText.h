#pragma once

#include <memory>

#include <wx/control.h>

#include "widgets/draw/IconItem.h"

// A static label shown as a rendered text bitmap (IconItem) on the panel's colour.
class StaticLayoutText : public wxControl
{
public:
    StaticLayoutText(wxWindow* parent, wxWindowID id, const wxString& text, const wxColour& colour,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     bool includeDescent = false);

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    std::unique_ptr<IconItem> item_;

    wxDECLARE_EVENT_TABLE();
};
