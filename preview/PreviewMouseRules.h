#pragma once

#include <wx/gdicmn.h>

// The arithmetic of the preview's mouse tools, without a window.

// Modifier mask of the preview: from the mouse event, and the space bar from the key filter.
namespace PreviewModifier
{
inline constexpr int Alt = 1;
inline constexpr int Shift = 2;
inline constexpr int Control = 4;
inline constexpr int Space = 8;
} // namespace PreviewModifier

// Tools of the preview: 0 none, 1 hand, 2 arrow, 3 zoom in, 4 zoom out, 5 custom, 6 custom that
// gives way to the arrow in fit mode.
namespace PreviewToolCode
{
inline constexpr int None = 0;
inline constexpr int Hand = 1;
inline constexpr int Arrow = 2;
inline constexpr int ZoomIn = 3;
inline constexpr int ZoomOut = 4;
inline constexpr int Custom = 5;
inline constexpr int CustomOrArrow = 6;
} // namespace PreviewToolCode

// The tool in force for the selected tool under the modifier mask. While the mouse is captured
// the tool only changes back (a modifier pressed during a drag changes nothing; released, the
// selected tool returns at once).
int PickActiveTool(int tool, int active, bool fit, int mask, bool captured);

// A band starts once the pointer is more than 4 pixels (squared: 16) from the press.
bool BandStarts(const wxPoint& press, const wxPoint& position);

// The integer image point of a side-local window point.
wxPoint ImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                     const wxPoint& visibleTopLeft);
// The same in print-size mode: the zoomed point divided by the print factor, truncated.
wxPoint PrintImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                          double printFactor, const wxPoint& visibleTopLeft);
// A window offset in whole image pixels, truncated toward zero.
wxPoint ImageOffsetOf(const wxPoint& windowOffset, int num, int den);

// Whole wheel steps in `remainder` (which keeps the rest) after adding rotation.
int TakeWheelSteps(int& remainder, int rotation, int delta);
// Image pixels one wheel step moves: 3 display pixels' worth, 100 with Shift.
double WheelSpeed(int num, int den, bool shift);

// The band from the side-local press point to the position, kept inside the area; sign is -1
// when it runs from bottom-left to top-right or the other way (the other diagonal cursor).
struct RubberBand
{
    wxRect rect;
    int sign = 1;
};
RubberBand MakeRubberBand(const wxPoint& press, const wxPoint& position, const wxSize& area);
