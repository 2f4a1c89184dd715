/*
 * A tool-bar button drawn from the shared tool-bar skin. Its size is fixed to the first skin
 * image. Each paint draws the skin image for the visual state, centres either the normal or the
 * highlighted icon on it, then lets FillCorners paint with the background colour.
 */
#include "widgets/controls/ToolBarButton.h"

#include <wx/dc.h>

#include "widgets/controls/ButtonSkin.h"

ToolBarButton::ToolBarButton(wxWindow* parent, wxWindowID id, const wxBitmap& icon,
                             const wxBitmap& highlightedIcon, const wxString& tooltip,
                             const wxPoint& position)
    : BaseButton(parent, id, wxString(), position, wxDefaultSize, wxBORDER_NONE, "button"), icon_(icon),
      highlightedIcon_(highlightedIcon)
{
    // The size is fixed once, from the first skin image.
    SetFixedButtonSize(*this, DoGetBestSize());
    SetToolTip(tooltip);
}

wxSize ToolBarButton::DoGetBestSize() const
{
    return ToolBarButtonSkin()[0].GetSize();
}

void ToolBarButton::Draw(wxDC& dc)
{
    const ButtonVisualState state = GetVisualState();
    const wxBitmap& picture = ToolBarButtonSkin()[SkinIndex(state)];
    dc.DrawBitmap(picture, 0, 0, true);
    // This relies on the order of the enumeration: every state from HighlightedNormal on counts as
    // highlighted, except HighlightedDisabled.
    const bool highlighted =
        state >= ButtonVisualState::HighlightedNormal && state != ButtonVisualState::HighlightedDisabled;
    const wxBitmap& icon = highlighted ? highlightedIcon_ : icon_;
    // A bitmap that is not OK leaves only the skin.
    if (icon.IsOk())
        dc.DrawBitmap(icon, (picture.GetWidth() - icon.GetWidth()) / 2,
                      (picture.GetHeight() - icon.GetHeight()) / 2, true);
    // FillCorners runs last, after both the skin and the icon have been drawn.
    FillCorners(dc, wxRect(picture.GetSize()), GetEffectiveBackgroundColour());
}
