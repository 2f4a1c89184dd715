/*
 * Builds a fixed-size button from a big icon on one of the dark generated skins, and paints it in
 * three layers: the skin for the current look, the icon centred over it, then the four corner
 * pixels in the background colour. The disabled icon replaces the normal one only for the two
 * disabled looks.
 */
#include "widgets/controls/BigIconicButton.h"

#include <wx/dc.h>

#include "widgets/controls/ButtonSkin.h"

#include "widgets/draw/SkinBitmaps.h"

BigIconicButton::BigIconicButton(wxWindow* parent, wxWindowID id, const char* const* icon,
                                 const char* const* disabledIcon, const wxString& tooltip, int skin)
    : BaseButton(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "button"),
      skin_(BigIconicButtonSkin(skin))
{
    MakeAlphaBitmap(icon_, icon, 1.0);
    if (disabledIcon)
        MakeAlphaBitmap(disabledIcon_, disabledIcon, 1.0);
    else
        disabledIcon_ = icon_;
    // The size is fixed first, so that SetMaxSize on the next line reads the size just set.
    SetFixedButtonSize(*this, DoGetBestSize());
    SetMaxSize(GetSize());
    SetToolTip(tooltip);
}

wxSize BigIconicButton::DoGetBestSize() const
{
    // For example, a 24-pixel-wide icon on the standard skin gives 26 × 27.
    return wxSize(icon_.GetWidth() + 2, skin_.middle[0].GetHeight());
}

void BigIconicButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const ButtonVisualState state = GetVisualState();
    DrawButtonSkin(dc, skin_, state, size);
    const bool disabled =
        state == ButtonVisualState::Disabled || state == ButtonVisualState::HighlightedDisabled;
    const wxBitmap& icon = disabled ? disabledIcon_ : icon_;
    dc.DrawBitmap(icon, (size.x - icon.GetWidth()) / 2, (size.y - icon.GetHeight()) / 2, true);
    FillCorners(dc, wxRect(size), GetEffectiveBackgroundColour());
}
