/*
 * A skinned text button. The constructor chooses the three text colours by kind, sets the skin
 * font and pins the height to the skin's middle image. DoSetSize keeps that height under any
 * sizer. Draw fills the background, draws the skin for the current visual state, then draws the
 * label centred in that state's colour. SetForegroundColour replaces all three colours with one.
 */
#include "widgets/controls/TextualButton.h"

#include <wx/dc.h>

#include "widgets/draw/SkinFont.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
constexpr int labelMargins = 22;
constexpr double skinTextPixels = 11.0;
} // namespace

TextualButton::TextualButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& tooltip,
                             int kind, const wxString& name)
    : BaseButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name), skin_(TextualButtonSkin(kind))
{
    // Only kind 2 takes the light palette. Every other kind value takes the dark one.
    if (kind == 2)
    {
        normalText_ = palette::LightButtonText;
        hoverText_ = palette::LightButtonTextHover;
        disabledText_ = palette::LightButtonTextDisabled;
    }
    else
    {
        normalText_ = palette::DarkButtonText;
        hoverText_ = palette::DarkButtonTextHover;
        disabledText_ = palette::DarkButtonTextDisabled;
    }
    // The font is set before the best size is computed, because DoGetBestSize measures the label
    // with it. For example, a label 40 pixels wide gives a best width of 62.
    SetFont(MakeSkinFont(GetFont(), skinTextPixels));
    InvalidateBestSize();
    SetInitialSize();
    // Equal minimum and maximum heights keep sizers from changing the height. wxDefaultCoord
    // leaves the width free.
    SetMinSize(wxSize(wxDefaultCoord, SkinHeight()));
    SetMaxSize(wxSize(wxDefaultCoord, SkinHeight()));
    SetToolTip(tooltip);
}

bool TextualButton::SetForegroundColour(const wxColour& colour)
{
    if (!BaseButton::SetForegroundColour(colour))
        return false;
    // Once all three are equal, the text colour no longer changes with hover or the disabled
    // state.
    normalText_ = hoverText_ = disabledText_ = colour;
    Refresh();
    return true;
}

wxSize TextualButton::DoGetBestSize() const
{
    return wxSize(GetTextExtent(GetButtonLabel()).x + labelMargins, SkinHeight());
}

void TextualButton::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // The size before the change is kept so that an unchanged size triggers no repaint.
    const wxSize before = GetSize();
    // The skin sets the height, also where a sizer stretches the button.
    BaseButton::DoSetSize(x, y, width, height == wxDefaultCoord ? height : SkinHeight(), sizeFlags);
    // Layouts set the same size again and again; the skin stretches only with a new one.
    if (GetSize() != before)
        Refresh();
}

void TextualButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The background is filled first so that the skin is drawn over the effective background
    // colour.
    dc.SetBrush(wxBrush(GetEffectiveBackgroundColour()));
    dc.DrawRectangle(size);
    const ButtonVisualState state = GetVisualState();
    DrawButtonSkin(dc, skin_, state, size);

    dc.SetFont(GetFont());
    // The two disabled states take the disabled colour and the four hover states take the hover
    // colour. Every other state takes the normal colour.
    switch (state)
    {
    case ButtonVisualState::Disabled:
    case ButtonVisualState::HighlightedDisabled:
        dc.SetTextForeground(disabledText_);
        break;
    case ButtonVisualState::Hover:
    case ButtonVisualState::OnHover:
    case ButtonVisualState::HighlightedHover:
    case ButtonVisualState::HighlightedOnHover:
        dc.SetTextForeground(hoverText_);
        break;
    default:
        dc.SetTextForeground(normalText_);
        break;
    }
    // A transparent background mode keeps the text from painting a box over the skin.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent(GetButtonLabel());
    // Centres the label. For example, an 80 x 22 client with 40 x 13 text draws at (20, 4).
    dc.DrawText(GetButtonLabel(), (size.x - text.x) / 2, (size.y - text.y) / 2);
}
