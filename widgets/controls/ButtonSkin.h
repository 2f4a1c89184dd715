#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "widgets/controls/BaseButton.h"

class wxDC;

// The stretchable skin of a button, one set of pieces per look (ButtonVisualState): a left cap, a
// column one pixel wide whose rows are stretched across the middle, and a right cap. The
// highlighted looks repeat the first five. Caps are masked where the rounded corners are
// transparent; in a middle column the colour (255, 0, 255) marks a row left unpainted.
struct ButtonSkin
{
    std::array<wxBitmap, 10> left;
    std::array<wxImage, 10> middle;
    std::array<wxBitmap, 10> right;
};

// Built once on first use, after the toolkit started. Kind 0 is dark grey for dark panels, kind 2
// light grey for the settings dialog; both 18 high.
const ButtonSkin& TextualButtonSkin(int kind);
// The colour swatch's: dark grey, 17 high.
const ButtonSkin& ColourButtonSkin();
// Big icon buttons: 0 standard, 27 high; 1 tall, 39 high.
const ButtonSkin& BigIconicButtonSkin(int skin);
// The tool-bar buttons' 24 x 18 pictures by look; the disabled look repeats the normal one.
const std::array<wxBitmap, 10>& ToolBarButtonSkin();

inline int SkinIndex(ButtonVisualState state)
{
    return static_cast<int>(state);
}

// The look of `state` across a client area of `size`: caps at both ends and the middle column
// stretched between them, all centred vertically. Nothing of the middle shows when the caps
// overlap.
void DrawButtonSkin(wxDC& dc, const ButtonSkin& skin, ButtonVisualState state, const wxSize& size);

// Fills the four corner pixels of `rect`, so that a square picture shows rounded on its panel.
void FillCorners(wxDC& dc, const wxRect& rect, const wxColour& colour);

// Gives a button of fixed size its best, minimum and current size.
void SetFixedButtonSize(wxWindow& button, const wxSize& size);
