/*
 * Draws a thin line across a window: a two-pixel dark or light groove, a solid colour strip, or a
 * strip painted from an image. Both constructors fix the thickness and leave the length free
 * through ApplySizeHints. Draw fills with the background colour first, then paints the groove's
 * two lines or, for a vertical image strip, one column per image pixel from its top row.
 */
#include "widgets/controls/Separator.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "widgets/draw/SkinPalette.h"

wxBEGIN_EVENT_TABLE(Separator, wxControl) EVT_PAINT(Separator::OnPaint) wxEND_EVENT_TABLE()

    namespace
{

    constexpr int grooveThickness = 2;

} // namespace

Separator::Separator(wxWindow* parent, wxWindowID id, int orientation, int style, const wxPoint& position,
                     const wxSize& size, long extraStyle, const wxString& name)
    : wxControl(parent, id, position, size, extraStyle | wxNO_BORDER, wxDefaultValidator, name),
      orientation_(orientation), style_(style)
{
    // Grooves take their first line's colour as background; other styles keep the default
    // background.
    if (style == DarkGroove)
        SetBackgroundColour(palette::DarkGroove);
    else if (style == LightGroove)
        SetBackgroundColour(palette::LightGroove);
    ApplySizeHints(grooveThickness, size);
}

Separator::Separator(wxWindow* parent, wxWindowID id, int orientation, const wxPoint& position,
                     const wxSize& size, const wxColour& colour, const wxImage& image, const wxString& name)
    : wxControl(parent, id, position, size, wxNO_BORDER, wxDefaultValidator, name), orientation_(orientation),
      style_(ImageOrColour)
{
    int thickness;
    if (colour.IsOk())
    {
        SetBackgroundColour(colour);
        // A colour strip takes its thickness from the requested size; with wxDefaultSize that is
        // -1, which max lifts to 1.
        thickness = IsHorizontal() ? size.y : size.x;
    }
    else
    {
        image_ = image;
        thickness = IsHorizontal() ? image.GetHeight() : image.GetWidth();
    }
    ApplySizeHints(std::max(thickness, 1), size);
}

void Separator::ApplySizeHints(int thickness, const wxSize& size)
{
    if (IsHorizontal())
        SetSizeHints(wxSize(1, thickness), wxSize(-1, thickness));
    else
        SetSizeHints(wxSize(thickness, 1), wxSize(thickness, -1));
    if (size != wxDefaultSize)
        SetInitialSize(size);
}

void Separator::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), size);
    if (style_ == DarkGroove || style_ == LightGroove)
    {
        const bool dark = style_ == DarkGroove;
        const wxColour lines[2] = {dark ? palette::DarkGroove : palette::LightGroove,
                                   dark ? palette::DarkGrooveLight : palette::LightGrooveLight};
        for (int i = 0; i < 2; ++i)
        {
            dc.SetBrush(wxBrush(lines[i]));
            if (IsHorizontal())
                dc.DrawRectangle(0, i, size.x, 1);
            else
                dc.DrawRectangle(i, 0, 1, size.y);
        }
    }
    else if (style_ == ImageOrColour && !IsHorizontal() && image_.IsOk())
    {
        for (int i = 0; i < image_.GetWidth(); ++i)
        {
            // Each image column's top pixel is stretched down the full height.
            dc.SetBrush(wxBrush(wxColour(image_.GetRed(i, 0), image_.GetGreen(i, 0), image_.GetBlue(i, 0))));
            dc.DrawRectangle(i, 0, 1, size.y);
        }
    }
}

void Separator::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
