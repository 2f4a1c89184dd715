/*
 * Builds an icon button from up to five XPM pictures, filling each missing one from another, and
 * paints the picture that the button's visual state selects. Its best size is the normal picture's
 * size, fixed at construction; any client area beyond the picture is painted in the background
 * colour.
 */
#include "widgets/controls/IconicButton.h"

#include <wx/dc.h>

#include "widgets/controls/ButtonSkin.h"

namespace
{
// A null XPM gives an invalid bitmap, which DoGetBestSize and Draw test with IsOk.
wxBitmap PictureOf(const char* const* xpm)
{
    return xpm ? wxBitmap(xpm) : wxBitmap();
}
} // namespace

IconicButton::IconicButton(wxWindow* parent, wxWindowID id, const char* const* normal,
                           const char* const* hover, const char* const* on, const char* const* onHover,
                           const wxString& tooltip, const wxPoint& position)
    : IconicButton(parent, id, normal, hover, on, onHover, nullptr, tooltip, position)
{
}

IconicButton::IconicButton(wxWindow* parent, wxWindowID id, const char* const* normal,
                           const char* const* hover, const char* const* on, const char* const* onHover,
                           const char* const* disabled, const wxString& tooltip, const wxPoint& position)
    : BaseButton(parent, id, wxString(), position, wxDefaultSize, wxBORDER_NONE, "button")
{
    const wxBitmap normalPicture = PictureOf(normal);
    const wxBitmap hoverPicture = hover ? PictureOf(hover) : normalPicture;
    const wxBitmap onPicture = on ? PictureOf(on) : normalPicture;
    // With only normal and hover given, on falls back to normal and on-and-hover to hover.
    const wxBitmap onHoverPicture = onHover ? PictureOf(onHover) : on ? onPicture : hoverPicture;
    const wxBitmap disabledPicture = disabled ? PictureOf(disabled) : normalPicture;
    const wxBitmap looks[5] = {normalPicture, hoverPicture, onPicture, onHoverPicture, disabledPicture};
    // The ten slots repeat the five looks, so slot 7 holds the same picture as slot 2.
    for (int state = 0; state < 10; ++state)
        pictures_[state] = looks[state % 5];
    SetFixedButtonSize(*this, DoGetBestSize());
    SetToolTip(tooltip);
}

wxSize IconicButton::DoGetBestSize() const
{
    // Without a normal picture the button is 10 by 10.
    return pictures_[0].IsOk() ? pictures_[0].GetSize() : wxSize(10, 10);
}

void IconicButton::Draw(wxDC& dc)
{
    const wxBitmap& picture = pictures_[SkinIndex(GetVisualState())];
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0, true);
    const wxColour background = GetEffectiveBackgroundColour();
    const wxSize size = GetClientSize();
    const wxSize pictureSize = picture.IsOk() ? picture.GetSize() : wxSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    // With no picture, pictureSize is 0 by 0 and this rectangle covers the whole client area.
    if (size.x > pictureSize.x)
        dc.DrawRectangle(pictureSize.x, 0, size.x - pictureSize.x, size.y);
    if (size.y > pictureSize.y)
        dc.DrawRectangle(0, pictureSize.y, pictureSize.x, size.y - pictureSize.y);
    if (picture.IsOk())
        FillCorners(dc, wxRect(pictureSize), background);
}
