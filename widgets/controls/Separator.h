#pragma once

#include <wx/control.h>
#include <wx/image.h>

// A thin line: an engraved groove, dark or light, or a line painted from an image (vertical) or
// filled with a plain colour. Its thickness along the short side is fixed.
class Separator : public wxControl
{
public:
    enum Style
    {
        DarkGroove = 0,
        LightGroove = 1,
        ImageOrColour = 4,
    };

    // orientation wxHORIZONTAL, or anything else for vertical.
    Separator(wxWindow* parent, wxWindowID id, int orientation, int style,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long extraStyle = 0, const wxString& name = "separator");
    // Filled with `colour` when it is valid (as thick as the size across), else painted from
    // `image`, one pixel high, whose width is the thickness.
    Separator(wxWindow* parent, wxWindowID id, int orientation, const wxPoint& position, const wxSize& size,
              const wxColour& colour, const wxImage& image, const wxString& name = "separator");

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

private:
    bool IsHorizontal() const { return orientation_ == wxHORIZONTAL; }
    void ApplySizeHints(int thickness, const wxSize& size);
    void OnPaint(wxPaintEvent& event);

    int orientation_;
    int style_;
    wxImage image_;

    wxDECLARE_EVENT_TABLE();
};
