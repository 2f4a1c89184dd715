#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// The frame of a framed preview: where its corner and edge pictures go, its skins' colours, and
// the shortening of long titles.

inline constexpr int ImageCornerSize = 20;
inline constexpr int WindowCornerSize = 10;
inline constexpr int FrameEdgeThickness = 10;

// Pieces 0 to 3 frame the image areas (top-left, top-right, bottom-right, bottom-left corners;
// top, right, bottom, left edges), 4 to 7 the window. An edge strip has width 0 when vertical and
// height 0 when horizontal; it is drawn with its picture's own thickness.
struct FramePieces
{
    wxPoint corners[8];
    wxRect strips[8];
};
// areas is the rectangle around both image areas.
FramePieces LayoutFramePieces(const wxRect& areas, wxSize client);

struct SkinColours
{
    wxColour background, titleText, titleShade;
};
// Skins 1 and 2 have their own colours; any other code is skin 0.
SkinColours GetSkinColours(int skin);

// Titles longer than 70 characters keep their first 60 and, when short, their extension.
wxString ShortenTitle(const wxString& title);
