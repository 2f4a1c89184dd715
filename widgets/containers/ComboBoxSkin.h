#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

// The closed control's pictures of one state: left and right pieces drawn as they are, a
// one-pixel-wide middle piece that gives one colour per row.
struct ComboStatePieces
{
    wxBitmap left;
    wxImage middle;
    wxBitmap right;
};

// Colour roles of the combo boxes' list and closed control.
enum ComboColour
{
    ListBackground = 0,
    HighlightBackground,
    ItemText,
    HighlightText,
    DisabledText,
    ControlText,
    ControlHotText,
    ControlDisabledText,
    SeparatorUpper,
    SeparatorLower,
    ListInnerBorder,
    ComboColourCount
};

struct ComboBoxSkin
{
    ComboStatePieces normal, hover, open;
    std::array<wxColour, ComboColourCount> colours;
};

// Appearance 1 is the light look of the settings dialog; every other value the dark look.
const ComboBoxSkin& GetComboBoxSkin(int appearance);
